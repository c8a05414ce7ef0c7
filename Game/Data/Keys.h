#pragma once

// Texts the game's data leaves open, chosen once: format texts of displayed numbers, preference keys,
// log texts and the fallbacks. Never spell one of them a second time elsewhere.

namespace Game::Keys
{
// Displayed numbers of modules and field infos ({0}: the sign text, {1}: the formatted number).
constexpr const char* kPositiveSign = "+";
constexpr const char* kSignedForm = "{0}{1}";
constexpr const char* kPercentForm = "{0}{1}%";
constexpr const char* kOnePartForm = "{0}";
// The number format: fixed point with the module's decimals ("F2").
constexpr char16_t kNumberFormatLetter = u'F';
// A value module's display text: percent mode and suffixed mode ({0}: the formatted number).
constexpr const char* kValuePercentText = "{0}%";
constexpr const char* kValueSuffixedText = "x{0}";
// The stat-line name of a module whose kind has no stat names.
constexpr const char* kDefaultStatName = "Value";

// Text tables. The player's language choice (a language index) in player preferences.
constexpr const char* kLanguagePreference = "Game.Language";
// What TextTable::Get answers for a null key.
constexpr const char* kTextTableNullKeyText = "<no text key>";
// Logged (as information) with the key when no table of the loaded language holds it.
constexpr const char* kTextTableMissingKeyLog = "TextTable: no text for the key ";
// Parser warnings; each is followed by the table's name in quotes.
constexpr const char* kTextTableValueColumnWarning = "TextTableParser: value column below 1, nothing read from ";
constexpr const char* kTextTableFirstRowWarning = "TextTableParser: negative first row, reading from line 0 of ";
constexpr const char* kTextTableCarriageReturnWarning =
    "TextTableParser: carriage returns before line feeds dropped in ";
// A language entry's table without a text asset: "<warning>"entry" table <i>; skipped".
constexpr const char* kTextTableMissingAssetWarning = "TextTable: no text asset in language entry ";

// Notifications. A dated report's date line ({0}: day, {1}: month, {2}: year); it follows the title's
// text in a format that the payloads fill, so it holds no braces of its own.
constexpr const char* kDatedNotificationDateLine = " ({0}.{1}.{2})";
// A notification template's text: every marker becomes a line break.
constexpr const char* kTemplateTextLineMarker = "|";
constexpr const char* kTemplateTextLineBreak = "\n";
// Definition records: the name of a record whose name key has no text, and the placeholder in a
// civilisation's or culture's name that becomes the record's key.
constexpr const char* kMissingNameText = "(unnamed)";
constexpr const char* kNamePlaceholder = "{key}";
constexpr const char* kEmptyRecordKeyText = "a definition record has an empty key";
// Unit type checks at scenario load: prefix, the type's key, then one of the two texts.
constexpr const char* kUnitTypeCheckPrefix = "unit type \"";
constexpr const char* kUnitTypeNoModifiersText = "\" has no battle modifiers";
constexpr const char* kUnitTypeNoComponentsText = "\" has no components";
// A campaign's listed province key that no province has (followed by the key); the entry is skipped.
constexpr const char* kCampaignUnknownProvinceText = "no province has the key ";
// Province definitions (each follows `province "<key>": `).
constexpr const char* kUnknownCultureText = "its culture key names no culture; the first culture stands in";
constexpr const char* kUnknownMajorityGroupText =
    "its majority share names no population group; the first group stands in";
constexpr const char* kProvinceWithoutSharesText = "has no population shares";
constexpr const char* kUnknownRegionText = "its region key names no region; the first region stands in";
// Province terrains (each follows `province "<key>": `, the unknown key after the first two).
constexpr const char* kUnknownTerrainText = "its heaviest terrain key names no terrain; the first terrain stands in: ";
constexpr const char* kUnknownCandidateTerrainText = "a candidate terrain key names no terrain and is left out: ";
constexpr const char* kNoTerrainListsText = "its definition has no terrain lists; no terrain is drawn";
constexpr const char* kUnknownSavedTerrainText = "its saved terrain names no terrain; the base terrain stands in: ";

// The world index: an empty definition list (each follows `world index: `).
constexpr const char* kEmptyProvinceListText = "the province list is empty";
constexpr const char* kEmptyAttributeAListText = "the region list (attributes A) is empty";
constexpr const char* kEmptyAttributeCListText = "the attribute C list is empty";
constexpr const char* kEmptyAttributeBListText = "the population group list (attributes B) is empty";
constexpr const char* kEmptyNamedListText = "the culture list (named definitions) is empty";
constexpr const char* kEmptyCivilisationListText = "the civilisation list is empty";
// The text the action of an item order's alert carries.
constexpr const char* kItemOperationActionText = "notification.itemOperation";
// A culture whose civilisation key names no civilisation: prefix, the culture's key, suffix.
constexpr const char* kUnknownCivilisationPrefix = "world index: the culture \"";
constexpr const char* kUnknownCivilisationSuffix = "\" names no civilisation; it takes the first";
// A second event or goal entry under a key already taken: prefix, the record's title, suffix.
constexpr const char* kDuplicateEventPrefix = "world index: a second event \"";
constexpr const char* kDuplicateEventSuffix = "\" has a key already taken and is skipped";
constexpr const char* kDuplicateGoalPrefix = "world index: a second goal entry \"";
constexpr const char* kDuplicateGoalSuffix = "\" has a key already taken and is skipped";
// A province definition without a view: prefix, the key, suffix.
constexpr const char* kProvinceWithoutViewPrefix = "world index: province \"";
constexpr const char* kProvinceWithoutViewSuffix = "\" has no province view; it is not shown on the map";

// The map: a registered view whose key names no province definition (prefix, key, suffix), and the
// economy mode without a reference nation.
constexpr const char* kViewWithoutProvincePrefix = "map: province view \"";
constexpr const char* kViewWithoutProvinceSuffix = "\" names no province definition";
constexpr const char* kEconomyModeWithoutNationText =
    "map: the economy mode has no reference nation; nothing is painted";

// A province's displayed stability (stability x 100) and second value (x 0.01): fixed point with one
// decimal; the stability is followed by the percent suffix.
constexpr int kProvinceNumberDecimals = 1;
constexpr const char* kStabilitySuffix = "%";
// The calendar date of the clock ({0}: day of the month, {1}: month, {2}: year).
constexpr const char* kDatePattern = "{0:D2}.{1:D2}.{2}";
// A scenario without an item catalogue, and the name of a scenario whose name key is empty.
constexpr const char* kScenarioWithoutCatalogue = "ScenarioDefinition: the scenario has no item catalogue";
constexpr const char* kScenarioUnnamed = "Scenario";
// Preference keys of the session: the selected autosave option, and the two session flags of the
// analytics that are cleared when the application quits.
constexpr const char* kAutosaveIndexKey = "game.autosaveIndex";
constexpr const char* kAnalyticsSessionFlagA = "analytics.sessionStarted";
constexpr const char* kAnalyticsSessionFlagB = "analytics.sessionResumed";
// The special-mode switch in player preferences (1 on, anything else off; a missing value is stored as 0).
constexpr const char* kSpecialModePreference = "game.specialMode";
// Tutorials: the player's on/off choice (1 on, 0 off), and the key that resetting the seen hints clears.
constexpr const char* kTutorialsEnabledKey = "tutorial.enabled";
constexpr const char* kTutorialsProgressKey = "tutorial.progress";
// The tutorial window's page counter: the page number, this text, the page count.
constexpr const char* kTutorialPageCounterSeparator = " / ";
// A map ring button's key in a guide's lists: the prefix and the button's object name.
constexpr const char* kRingGuidePrefix = "ring.";
// A line of a category tab's tooltip that stands for a separator after the line before it.
constexpr const char* kTooltipSeparatorToken = "---";
// Preference keys of the map's graphics options (each 1 on, 0 off): the depth effect, the light's
// shadows, the terrain details and the map decorations.
constexpr const char* kDepthEffectKey = "display.depthEffect";
constexpr const char* kShadowsKey = "display.shadows";
constexpr const char* kTerrainDetailKey = "display.terrainDetail";
constexpr const char* kDecorationsKey = "display.decorations";
// The folder of the save files, handed to the save-game manager.
constexpr const char* kSaveFolderName = "Saves";
// The folder under the user's data folder that holds the game's saves, and the auto-save slot.
constexpr const char* kSaveDataFolder = "vanto-nations";
constexpr const char* kAutosaveSlotName = "autosave";
// The end screen's default title and message keys of a scenario's ending.
constexpr const char* kScenarioEndingTitleKey = "ending.title";
constexpr const char* kScenarioEndingMessageKey = "ending.message";
// The result window's buttons and its ranking's caption.
constexpr const char* kScenarioResultContinueKey = "ending.continue";
constexpr const char* kScenarioResultLeaveKey = "ending.leave";
constexpr const char* kScenarioResultMenuKey = "ending.menu";
constexpr const char* kScenarioResultRankingKey = "ending.ranking";
// The contest standings: the days left ({0}), the line shown while the player has not entered, the
// objectives window's button that opens them.
constexpr const char* kRankingDaysLeftKey = "ranking.daysLeft";
constexpr const char* kRankingNotEnteredKey = "ranking.notEntered";
constexpr const char* kRankingButtonKey = "ranking.button";
// Leaderboards: the log lines of showing the boards (the services' connection state follows, or the
// no-services text), of a direct report, of a board the game-services settings do not list (its
// identifier follows) and of a looked-up report (the entry's title, then the score, between the two).
constexpr const char* kLeaderboardShowLog = "Leaderboards: show, game services state ";
constexpr const char* kLeaderboardNoServices = "(none)";
constexpr const char* kLeaderboardReportLog = "Leaderboards: reporting a score";
constexpr const char* kLeaderboardNoEntryLog = "Leaderboards: no game-services entry for ";
constexpr const char* kLeaderboardEntryLog[] = {"Leaderboards: reporting to ", " the score "};
// The achievement service's log lines: the game-services state when signing in, an unlock with the
// platform's identifier, and the reset of every achievement.
constexpr const char* kAchievementServiceStateLog = "Achievements: game services state ";
constexpr const char* kAchievementServiceUnlockLog = "Achievements: unlocking ";
constexpr const char* kAchievementServiceResetLog = "Achievements: resetting every achievement";
// The availability filter's default display-name key.
constexpr const char* kAvailabilityFilterNameKey = "filter.availability.name";
// Equipment. The names of the item qualities 0 .. 11 and of the stat types, the separator between an
// instance's quality and its definition's name, the nine slot names (0: none), the warning of an item
// put into slot 0 (its display name between the two texts) and of one without definition (its packed
// id follows).
constexpr const char* kItemQualityNames[] = {"Broken", "Cursed",   "Poor", "Worn",      "Common",    "Fine",
                                             "Good",   "Superior", "Rare", "Excellent", "Legendary", "Mythic"};
constexpr const char* kItemStatTypeNames[] = {"None",   "Strength", "Agility", "Stamina",
                                              "Armour", "Speed",    "Damage",  "Health"};
constexpr const char* kItemNameSeparator = " ";
constexpr const char* kItemSlotNames[] = {"None", "Head", "Neck",      "Chest",   "Hands",
                                          "Legs", "Feet", "Main hand", "Off hand"};
constexpr const char* kEquipmentSlotZeroTexts[] = {"Equipment: slot 0 holds nothing, so \"", "\" is not equipped"};
constexpr const char* kEquipmentWithoutDefinitionText = "Equipment: no item definition for the packed id ";

// Nation definitions (each check line follows `nation "<key>": `).
constexpr const char* kNationEmptyNameText = "NationDefinition: an empty display name is ignored for ";
constexpr const char* kNationNoSecondaryTextKey = "has no secondary text key";
constexpr const char* kNationNoHomeProvinces = "lists no home province";
constexpr const char* kNationNoTraits = "lists no trait";
constexpr const char* kNationNoModuleEntries = "has no module entries";
constexpr const char* kNationCapitalNotHome = "is not a home province; the first home province is the capital";
constexpr const char* kNationUnknownGoalSet = "names no goal set of the nation; it plays without goals";
// The council's saved record: a nation key that names no nation of the loaded game is dropped, with
// "<prefix><key><middle><what held it>".
constexpr const char* kCouncilUnknownNationPrefix = "record 5 (ResolutionManager): nation key ";
constexpr const char* kCouncilUnknownNationMiddle = " names no nation; dropped from ";
// A nation module's record of another nation whose capital has no view (the definition's name follows).
constexpr const char* kFactorRecordWithoutCapital = "nation record: no capital province view for ";
// The fixed name of the computer rule of kind 7.
constexpr const char* kItemActionRuleName = "ItemActionRule";
constexpr const char* kNationUnknownTrait = "names no culture; the trait is skipped";
constexpr const char* kNationNoFlagTemplates = "no flag templates to paint a flag from";
constexpr const char* kNationNoFlagTexture = "no flag texture to show";
constexpr const char* kNationMissingReference = "NationDefinition: a reference is missing: ";
// Text keys of the name kinds 2 ("<text> <province>") and 3 ("<text><province>").
constexpr const char* kNationOfProvinceTextKey = "nation.nameOfProvince";
constexpr const char* kNationAfterProvinceTextKey = "nation.nameAfterProvince";
// A nation's shown name ({0}: the definition's name, {1}: the nation's index).
constexpr const char* kNationDisplayNameFormat = "{0} ({1})";
// Nation set-up: a view whose key has no province definition (followed by the key), and a null entry
// of a view's neighbours (followed by the view's key).
constexpr const char* kNationViewWithoutDefinition = "Nation: no province definition for the view ";
constexpr const char* kNationNullNeighbour = "Nation: a null neighbour is removed from the view ";
// The text key of the player's funds report.
constexpr const char* kFundsGainedTextKey = "notification.funds";
// The text key of the player's notice of a level change (the new level's title follows), and the text
// a computer nation's ratio event is announced with (after the nation's name) when the world cycle
// manager names none.
constexpr const char* kLevelChangedTextKey = "notification.levelChanged";
constexpr const char* kRatioNoticeTextKey = "notification.ratioEvent";
// The world registry's names of the nations' game objects (prefix and the definition's name or key).
constexpr const char* kNationObjectPrefix = "Nation ";
constexpr const char* kRebelNationObjectPrefix = "Rebel Nation ";
constexpr const char* kProvinceNationObjectPrefix = "Province Nation ";
// A rebellion: the rebel nation's object name before the province's name, and its announcement's title.
constexpr const char* kRebellionNamePrefix = "Rebels of ";
constexpr const char* kRebellionTitleKey = "rebellion_title";
// Its message before the province's name (the second when the province is marked), and the end of the
// message about a computer nation, after that nation's name.
constexpr const char* kRebellionMessageKey = "rebellion_message";
constexpr const char* kRebellionMessageFlaggedKey = "rebellion_message_flagged";
constexpr const char* kRebellionComputerMessageKey = "rebellion_message_computer";
// Secession chains: the rebel nation's name prefix, the common notice title of the chain's end
// message, and the built-in keys of a chain's settings.
constexpr const char* kSecessionNamePrefix = "Separatists of ";
constexpr const char* kSecessionNoticeTitleKey = "notice_title";
constexpr const char* kSecessionOfferDescriptionKey = "secession_offer_description";
constexpr const char* kSecessionEndMessageKey = "secession_end_message";
constexpr const char* kSecessionProvinceDescriptionKey = "secession_province_description";
constexpr const char* kSecessionProvinceTitleKey = "secession_province_title";
constexpr const char* kSecessionProvinceOptionKey = "secession_province_option";
constexpr const char* kSecessionProvinceNoticeKey = "secession_province_notice";
constexpr const char* kSecessionConfirmationKey = "secession_confirmation";
constexpr const char* kSecessionConfirmationVariantKey = "secession_confirmation_variant";
constexpr const char* kSecessionFurtherText = "secession";
constexpr const char* kRestoredNationObjectPrefix = "Restored Nation ";
// The message that the player's nation is lost: title and text keys.
constexpr const char* kNationLostTitleKey = "nation.lost.title";
constexpr const char* kNationLostTextKey = "nation.lost.text";
// The title key of the message box of the player's tier change.
constexpr const char* kTierChangedTitleKey = "nation.tierChanged";
// The notice of a stage change of the player's bloc partner ({0} the nation, {1} and {2} the stages).
constexpr const char* kStageChangeNoticeTextKey = "notification.partnerStage";
// The main state module's stat names (base capacity, economy share, curve growth, component value,
// leader bonus, offsets) and the text of stat 5 while a temporary offset runs ({0}: the offsets,
// {1}: the days left).
constexpr const char* kMainStateStatNames[] = {"stat.capacityBase",      "stat.capacityEconomy", "stat.capacityGrowth",
                                               "stat.capacityComponent", "stat.capacityLeader",  "stat.capacityOffset"};
constexpr const char* kMainStateTemporaryOffsetFormat = "{0} ({1})";
// The price module's stat name.
constexpr const char* kPriceStatNames[] = {"stat.priceFactor"};
constexpr const char* kArmyStatNames[] = {"stat.armyMaintenance"};
// The items an army's revocation takes back when allowed.
constexpr const char* kArmyRevokedItemKeys[] = {"army.recruitment", "army.training", "army.logistics"};
// The player's notice of a recruitment order ({0}: the units, {1}: the days it takes).
constexpr const char* kArmyOrderTextKey = "notification.armyOrder";
// War-action condition lists: the subject keys (kind 4: the kind-5 module's value, kind 5: the war
// balance, kind 2: the defender's bloc, kind 3: days since the last war action), the kind-2 words, the
// words of operators 0 to 5, the connector words, and the value and kind-2 formats.
constexpr const char* kConditionKind4SubjectKey = "warCondition.subject.peaceValue";
constexpr const char* kConditionKind5SubjectKey = "warCondition.subject.balance";
constexpr const char* kConditionKind2SubjectKey = "warCondition.subject.defenderBloc";
constexpr const char* kConditionKind3SubjectKey = "warCondition.subject.daysSinceAction";
constexpr const char* kConditionIsWordKey = "warCondition.word.is";
constexpr const char* kConditionIsNotWordKey = "warCondition.word.isNot";
constexpr const char* kConditionOperatorWordKeys[] = {"warCondition.op.equal",   "warCondition.op.notEqual",
                                                      "warCondition.op.greater", "warCondition.op.greaterOrEqual",
                                                      "warCondition.op.less",    "warCondition.op.lessOrEqual"};
constexpr const char* kConditionAndWordKey = "warCondition.word.and";
constexpr const char* kConditionOrWordKey = "warCondition.word.or";
constexpr const char* kConditionValueFormat = "{0} {1} {2}";
constexpr const char* kConditionBoolFormat = "{0} {1}";
// A condition list of the army settings whose brackets do not pair (%s: the problem).
constexpr const char* kConditionListBracketsText = "the brackets do not pair: ";
// The two computer rules of war actions.
constexpr const char* kWarActionPlannerRuleName = "WarActionPlannerRule";
constexpr const char* kWarPointsIncomeRuleName = "WarPointsIncomeRule";
// The fixed numeric format of war-action percentages and effect values.
constexpr const char* kWarActionNumberFormat = "%.0f";
// The player's notice of a construction started ({0}: the building's name).
constexpr const char* kConstructionStartedTextKey = "notification.constructionStarted";
// Logged each time a construction's alert is re-tested while the construction has days left but its
// province, or the province's owner, is gone.
constexpr const char* kConstructionWithoutProvinceText = "notification: a running construction has no province";
constexpr const char* kConstructionWithoutOwnerText = "notification: a running construction's province has no owner";
// The player's notice of delivered stock ({0}: the unit type's name, {1}: the count).
constexpr const char* kStockReadyTextKey = "notification.stockReady";

// Nation action definitions: the key of a definition that changes no field, the two keys whose action
// text names a nation, the key whose effect text ends with the target's name ({0}: that name).
constexpr const char* kActionNoFieldKey = "none";
constexpr const char* kActionNationNameKey = "nationName";
constexpr const char* kActionTargetNationNameKey = "targetNationName";
constexpr const char* kActionTargetSuffixKey = "targetSuffix";
constexpr const char* kActionTargetSuffixPattern = " ({0})";
// Action warnings and check lines.
constexpr const char* kActionNoDurationWarning = "NationActionDefinition: a tracked action without a duration";
constexpr const char* kActionNoModuleWarning = "NationActionDefinition: the nation has no module of kind ";
constexpr const char* kActionUnknownTarget = "names nothing of the type";
constexpr const char* kActionProgramTargets = "NationActionDefinition: kind 28 targets";
// The labels of the target types of CheckTarget, by type.
constexpr const char* kActionTargetTypeLabels[] = {"none", "nation",   "province", "event",  "unit type",
                                                   "name", "shared",   "item",     "mirror", "keyed",
                                                   "tier", "building", "provinces"};

// Module conditions: the member read when none is named, the member of kind 28 read on the shared
// prototype, and the two errors of kind 28.
constexpr const char* kConditionDefaultMember = "Value";
constexpr const char* kConditionProgramPrototypeMember = "Value";
constexpr const char* kConditionNoProgramPrototype = "ModuleCondition: no prototype of the program state module";
constexpr const char* kConditionNoProgramKey = "ModuleCondition: a program condition names no program";
constexpr const char* kConditionProgramKindOnly = "ModuleCondition: only program conditions evaluate on a program";
// Scenario objectives: the condition members with fixed roles (kind 22: item, two province, two nation,
// listed-entry and date members; kind 13's list member; kind 17's place and percent members; kind 19's
// three nation members; kind 3's whole-number member; kind 8's second-format member).
constexpr const char* kObjectiveItemMember = "IsItemCompleted";
constexpr const char* kObjectiveFirstProvinceMember = "OwnsProvince";
constexpr const char* kObjectiveSecondProvinceMember = "ClaimsProvince";
constexpr const char* kObjectiveFirstNationMember = "LacksAnyProvince";
constexpr const char* kObjectiveSecondNationMember = "NationExists";
constexpr const char* kObjectiveListedEntryMember = "HasOpenGoal";
constexpr const char* kObjectiveDateMember = "DateCondition";
constexpr const char* kObjectiveRankingMember = "RankingEntry";
constexpr const char* kObjectivePlaceMember = "PlaceShare";
constexpr const char* kObjectivePercentMember = "UsageRatio";
constexpr const char* kObjectiveRelationMembers[] = {"GetRelationWith", "HasStateFlagFor", "IsInOwnBloc"};
constexpr const char* kObjectiveWholeNumberMember = "rateModifierA";
constexpr const char* kObjectiveSecondFormatMember = "secondModifier";
// Number formats 1 and 2 of the objectives' text parameters (decimals).
constexpr int kObjectiveNumberFormat1Decimals = 0;
constexpr int kObjectiveNumberFormat2Decimals = 1;
// Parameter kind 9's diagnostic ({0}: the value, {1}: the key), logged as an error too.
constexpr const char* kObjectiveDiagnosticPattern = "objective parameter {0} of \"{1}\"";
// A condition that threw ({0}: objective, {1}: module kind, {2}: member, {3}: the exception's message).
constexpr const char* kObjectiveConditionFailedPattern =
    "ScenarioObjective \"{0}\": the condition on kind {1} member \"{2}\" failed: {3}";
// The load-time checks ({0}: the objective's identifier, {1}: the argument that names nothing).
constexpr const char* kObjectiveNationMissing = "ScenarioObjective \"{0}\": no nation is named \"{1}\"";
constexpr const char* kObjectiveItemMissing = "ScenarioObjective \"{0}\": no item registry entry has the key \"{1}\"";
constexpr const char* kObjectiveProvinceMissing = "ScenarioObjective \"{0}\": no province has the key \"{1}\"";
constexpr const char* kObjectiveListedMissing = "ScenarioObjective \"{0}\": the objectives list has no entry \"{1}\"";
constexpr const char* kObjectiveDateInvalid = "ScenarioObjective \"{0}\": not a date condition: \"{1}\"";
constexpr const char* kObjectiveRankingMissing = "ScenarioObjective \"{0}\": the ranking list has no entry \"{1}\"";
constexpr const char* kObjectivePlaceMissing = "ScenarioObjective \"{0}\": the world index has no place \"{1}\"";
// CheckConditionReferences' patterns of the completion and the start list.
constexpr const char* kObjectiveCompletionReference = "objective completion condition";
constexpr const char* kObjectiveStartReference = "objective start condition";
// The objective manager: its default texts, the buy-off question ({0}: first part, {1}: price, {2}: second
// part) and a key listed twice ({0}: the key).
constexpr const char* kObjectiveEmptyTextKey = "objectives.none";
constexpr const char* kObjectiveOfferTextKeyA = "objectives.buyOff.before";
constexpr const char* kObjectiveOfferTextKeyB = "objectives.buyOff.after";
constexpr const char* kObjectiveOfferTitleKey = "objectives.buyOff.title";
constexpr const char* kObjectiveOfferPattern = "{0} {1} {2}";
constexpr const char* kObjectiveDuplicateKey = "ObjectiveManager: the objective key \"{0}\" is listed twice";
// The modules the four rewards of a completed objective add to (the nation's points, cash, score and
// warmonger points), by reward.
constexpr int kObjectiveRewardKinds[] = {2, 6, 1, 4};
// The buy-off price comes from the treasury; the question's popup style; the report title of a new objective.
constexpr int kObjectivePriceKind = 6;
constexpr int kObjectiveOfferStyle = 29;
constexpr const char* kObjectiveReportTitleKey = "report.objective.title";
// National programs: the default title and description keys, the five reserved names, the member that
// reads a program's state, and the error of an offer naming no program (the name follows).
constexpr const char* kProgramDefaultTitleKey = "program.title";
constexpr const char* kProgramDefaultDescriptionKey = "program.description";
constexpr const char* kProgramReservedNames[] = {"none", "all", "running", "idle", "ended"};
constexpr const char* kProgramStateMember = "State";
constexpr const char* kProgramOfferNoProgram = "ProgramStateModule: no program is named ";
// The content pack: its folder under the data folder, the bundle file in it and the name of the bundle's
// main object; the warning of a load result other than applied (the value follows); the preference that
// records the programs switched off (1) or on (0).
constexpr const char* kContentFolderName = "Content";
constexpr const char* kContentBundleFileName = "content.bundle";
constexpr const char* kContentMainObjectName = "ContentManifest";
constexpr const char* kContentLoadResultWarning = "DebugOptions: the content was not applied; state ";
constexpr const char* kProgramsSwitchedOffPreference = "ProgramsSwitchedOff";
// The program tasks: the drop question's title and parts ({0} question, {1} penalty, {2} cost), and the
// text of the new-task notification.
constexpr const char* kProgramDropTitleKey = "program.drop.title";
constexpr const char* kProgramDropQuestionKey = "program.drop.question";
constexpr const char* kProgramDropCostKey = "program.drop.cost";
constexpr const char* kProgramDropPattern = "{0} {1} {2}";
constexpr const char* kProgramNewTaskKey = "program.task.new";
// Nation conditions: keys that name nothing (followed by the kind and the key).
constexpr const char* kConditionUnknownKey = "NationCondition: the key names nothing; kind ";
// Number settings: the percent form ({0}: the formatted number).
constexpr const char* kNumberPercentPattern = "{0}%";
// The economy's stat names (drift, policy, a bound line no rule writes, global, level, bloc leader,
// tier) and the named member of the bloc leader's share, which actions may not change.
constexpr const char* kEconomyStatNames[] = {"stat.growthDrift",  "stat.growthPolicy", "stat.growthSpare",
                                             "stat.growthGlobal", "stat.growthLevel",  "stat.growthBloc",
                                             "stat.growthTier"};
constexpr const char* kBlocShareFieldName = "blocShare";
// The economic tier's stat names (tier growth, second value, capability base).
constexpr const char* kEconomicTierStatNames[] = {"stat.tierGrowth", "stat.tierSecond", "stat.tierCapability"};
// The capability's stat name (its base).
constexpr const char* kCapabilityStatNames[] = {"stat.capabilityBase"};
// The budget's stat names, in the order the module binds them.
constexpr const char* kBudgetStatNames[] = {"stat.budgetIncome", "stat.budgetLeaderShare", "stat.budgetMembers",
                                            "stat.budgetHost",   "stat.budgetItems",       "stat.budgetActions",
                                            "stat.budgetArmy"};
// The key of the bloc members' contributions, which actions may not change.
constexpr const char* kMemberContributionsFieldName = "memberContributions";
// Blocs: the default bloc-name text key, the marker removed from its text before the leader's name is
// put after it, and the text appended to the error of a saved bloc name that cannot be read.
constexpr const char* kBlocNameTextKey = "bloc.name";
constexpr const char* kBlocNameMarker = "{0}";
constexpr const char* kBlocNameReadError = " (the bloc's name is built again from its leader)";
// Blocs: the title of the bloc popups, the cancelled-integration and project-completed texts, and the
// titles of the dated notices of a nation joining or leaving a bloc.
constexpr const char* kBlocPopupTitleKey = "bloc.popup.title";
constexpr const char* kBlocIntegrationCancelledKey = "bloc.integration.cancelled";
constexpr const char* kBlocProjectCompletedKey = "bloc.project.completed";
constexpr const char* kBlocJoinedNoticeKey = "bloc.notice.joined";
constexpr const char* kBlocLeftNoticeKey = "bloc.notice.left";
// Blocs: the default texts of the dissolved and member-left popups (after the bloc's or the member's
// name), and the formats ({0} the target) of a turned-down founding or joining proposal.
constexpr const char* kBlocDissolvedKey = "bloc.dissolved";
constexpr const char* kBlocMemberLeftKey = "bloc.memberLeft";
constexpr const char* kBlocFoundingRejectedKey = "bloc.rejected.founding";
constexpr const char* kBlocJoinRejectedKey = "bloc.rejected.joining";
// Bloc leaderships: the founding notice and the popup of another nation founding ({0} the founder),
// the popup's title and button, the notice of a nation added to a leadership ({0} the leader), the
// default notice of a lowered member level ({0} the member), the breakdown title ({0} the nation, {1}
// the leader) and a candidate's description ({0} the nation, {1} the leader, {2} the score).
constexpr const char* kBlocLeadershipFoundedKey = "bloc.leadership.founded";
constexpr const char* kBlocLeadershipPopupKey = "bloc.leadership.popup";
constexpr const char* kBlocLeadershipPopupTitleKey = "bloc.leadership.popup.title";
constexpr const char* kBlocLeadershipPopupButtonKey = "bloc.leadership.popup.button";
constexpr const char* kBlocLeadershipJoinedKey = "bloc.leadership.joined";
constexpr const char* kBlocMemberLevelLoweredKey = "bloc.leadership.levelLowered";
constexpr const char* kBlocBreakdownTitlePattern = "{0} and {1}";
constexpr const char* kBlocCandidateDescription = "{0} courted by {1}: {2}";
constexpr const char* kBlocLeadershipStatNames[] = {"stat.bloc.memberStrength",   "stat.bloc.firstCurve",
                                                    "stat.bloc.secondCurve",      "stat.bloc.development",
                                                    "stat.bloc.attractionIncome", "stat.bloc.developmentIncome"};
// Blocs: the default question of a computer nation's proposal to the player.
constexpr const char* kBlocProposalQuestionKey = "bloc.proposal.question";
// Blocs: the war-choice panel of a new member losing a war against the player ({0} the member, {1} the
// bloc) and its second text; the dated notice of a new member's war that its computer bloc ended ({0}
// and {1} the two nations); the popup of a war the player ended from that panel (title, and the text
// with {0} the member and {1} its opponent).
constexpr const char* kBlocWarChoiceTextKey = "bloc.warChoice.text";
constexpr const char* kBlocWarChoiceDetailKey = "bloc.warChoice.detail";
// The bloc window, its join dialog, the invitation picker and the candidate tooltips.
constexpr const char* kBlocPolicyStartKey = "bloc.policy.start";
constexpr const char* kBlocPolicyCancelKey = "bloc.policy.cancel";
constexpr const char* kBlocPolicyEndKey = "bloc.policy.end";
constexpr const char* kBlocWindowThresholdKey = "bloc.window.threshold";
constexpr const char* kBlocWindowMembersKey = "bloc.window.members";
constexpr const char* kBlocWindowPoliciesKey = "bloc.window.policies";
constexpr const char* kBlocWindowScoreKey = "bloc.window.score";
constexpr const char* kBlocWindowDetailsKey = "bloc.window.details";
constexpr const char* kBlocJoinAcceptKey = "bloc.join.accept";
constexpr const char* kBlocJoinDeclineKey = "bloc.join.decline";
constexpr const char* kBlocInviteTitleKey = "bloc.invite.title";
constexpr const char* kBlocInviteCountFormat = "bloc.invite.count";
constexpr const char* kBlocInviteConfirmKey = "bloc.invite.confirm";
constexpr const char* kBlocInviteCancelKey = "bloc.invite.cancel";
constexpr const char* kBlocCandidateEconomyKey = "bloc.candidate.economy";
constexpr const char* kBlocCandidateShareKey = "bloc.candidate.share";
constexpr const char* kBlocCandidateHeadingKey = "bloc.candidate.heading";
constexpr const char* kBlocCandidateRelationKey = "bloc.candidate.relation";
constexpr const char* kBlocCandidateDistanceKey = "bloc.candidate.distance";
constexpr const char* kBlocCandidateSameBlocYesKey = "bloc.candidate.sameBloc.yes";
constexpr const char* kBlocCandidateSameBlocNoKey = "bloc.candidate.sameBloc.no";
constexpr const char* kBlocCandidateCivilisationYesKey = "bloc.candidate.civilisation.yes";
constexpr const char* kBlocCandidateCivilisationNoKey = "bloc.candidate.civilisation.no";
constexpr const char* kBlocCandidateExtra1Key = "bloc.candidate.extra1";
constexpr const char* kBlocCandidateExtra2Key = "bloc.candidate.extra2";
constexpr const char* kBlocStepHeadingKey = "bloc.step.heading";
constexpr const char* kBlocStepShortfallKey = "bloc.step.shortfall";
constexpr const char* kBlocRowLeaderKey = "bloc.candidate.row.leader";
constexpr const char* kBlocRowRelationKey = "bloc.candidate.row.relation";
constexpr const char* kBlocRowDistanceKey = "bloc.candidate.row.distance";
constexpr const char* kBlocRowSameBlocKey = "bloc.candidate.row.sameBloc";
constexpr const char* kBlocRowCivilisationKey = "bloc.candidate.row.civilisation";
constexpr const char* kBlocRowTotalKey = "bloc.candidate.row.total";
constexpr const char* kBlocRowLeadershipKey = "bloc.candidate.row.leadership";
// The integration window: its program panel, candidate and leader lists, their popups, and the HUD's
// buttons of the bloc screens.
constexpr const char* kIntegrationWindowTitleKey = "integration.window.title";
constexpr const char* kIntegrationRequirementsKey = "integration.requirements";
constexpr const char* kIntegrationMoneyCostKey = "integration.cost.money";
constexpr const char* kIntegrationPointsCostKey = "integration.cost.points";
constexpr const char* kIntegrationStartKey = "integration.start";
constexpr const char* kIntegrationStopKey = "integration.stop";
constexpr const char* kIntegrationIncomeKey = "integration.income";
constexpr const char* kIntegrationUpkeepKey = "integration.upkeep";
constexpr const char* kIntegrationBonusKey = "integration.bonus";
constexpr const char* kIntegrationShareKey = "integration.share";
constexpr const char* kIntegrationCandidatesKey = "integration.candidates";
constexpr const char* kIntegrationLeadersKey = "integration.leaders";
constexpr const char* kIntegrationNoLeadersKey = "integration.leaders.none";
constexpr const char* kIntegrationSlotPickKey = "integration.slot.pick";
constexpr const char* kIntegrationSlotCooldownKey = "integration.slot.cooldown";
constexpr const char* kIntegrationRaiseKey = "integration.row.raise";
constexpr const char* kIntegrationLowerKey = "integration.row.lower";
constexpr const char* kIntegrationRemoveKey = "integration.row.remove";
constexpr const char* kIntegrationGoToKey = "integration.row.goto";
constexpr const char* kIntegrationOptOutKey = "integration.leader.optOut";
constexpr const char* kIntegrationOptInKey = "integration.leader.optIn";
constexpr const char* kIntegrationRowHoverKey = "integration.row.hover";
constexpr const char* kIntegrationRowHoverEmptyKey = "integration.row.hover.empty";
constexpr const char* kIntegrationRemoveTitleKey = "integration.remove.title";
constexpr const char* kIntegrationRemoveTextKey = "integration.remove.text";
constexpr const char* kIntegrationRaiseTitleKey = "integration.raise.title";
constexpr const char* kIntegrationLowerTitleKey = "integration.lower.title";
constexpr const char* kIntegrationLevelCostKey = "integration.level.cost";
constexpr const char* kIntegrationOptOutTitleKey = "integration.optOut.title";
constexpr const char* kIntegrationOptOutTextKey = "integration.optOut.text";
constexpr const char* kIntegrationOptInTitleKey = "integration.optIn.title";
constexpr const char* kIntegrationOptInTextKey = "integration.optIn.text";
constexpr const char* kIntegrationStartTitleKey = "integration.start.title";
constexpr const char* kIntegrationStartTextKey = "integration.start.text";
constexpr const char* kIntegrationStopTitleKey = "integration.stop.title";
constexpr const char* kIntegrationButtonKey = "integration.button";
constexpr const char* kBlocButtonKey = "bloc.button";
// The note a nation option row appends to an effect that lasts a time.
constexpr const char* kOptionModeNoteKey = "option.note.timed";
constexpr const char* kBlocJoinWarEndedKey = "bloc.notice.warEnded";
constexpr const char* kBlocPeaceTitleKey = "bloc.peace.title";
constexpr const char* kBlocPeaceTextKey = "bloc.peace.text";

// The stat names of the drift components, their total, the province growth, the relation standing
// breakdown (17 lines and one the class leaves unbound) and the policy rate.
constexpr const char* kDriftComponentAStatNames[] = {
    "stat.driftA.curve1", "stat.driftA.curve2", "stat.driftA.curve3", "stat.driftA.curve4", "stat.driftA.curve5",
    "stat.driftA.bases",  "stat.driftA.world",  "stat.driftA.tier",   "stat.driftA.table",  "stat.driftA.war"};
constexpr const char* kDriftComponentBStatNames[] = {"stat.driftB.curve6", "stat.driftB.bases", "stat.driftB.tier",
                                                     "stat.driftB.flag1",  "stat.driftB.flag2", "stat.driftB.war"};
constexpr const char* kDriftComponentCStatNames[] = {
    "stat.driftC.curve8", "stat.driftC.curve7", "stat.driftC.relations", "stat.driftC.base",
    "stat.driftC.flag1",  "stat.driftC.flag2",  "stat.driftC.table",     "stat.driftC.war"};
constexpr const char* kDriftTotalStatNames[] = {"stat.driftTotal.term1", "stat.driftTotal.term2",
                                                "stat.driftTotal.term3", "stat.driftTotal.stage",
                                                "stat.driftTotal.period"};
constexpr const char* kProvinceGrowthStatNames[] = {"stat.growth.tier", "stat.growth.bloc", "stat.growth.rate",
                                                    "stat.growth.war"};
constexpr const char* kRelationStandingStatNames[] = {
    "stat.relation.base",   "stat.relation.term3",  "stat.relation.term4",  "stat.relation.term5",
    "stat.relation.term2",  "stat.relation.term6",  "stat.relation.term7",  "stat.relation.term1",
    "stat.relation.term8",  "stat.relation.term9",  "stat.relation.term10", "stat.relation.term11",
    "stat.relation.term12", "stat.relation.term13", "stat.relation.term14", "stat.relation.term15",
    "stat.relation.term16", "stat.relation.spare",  "stat.relation.shared"};
constexpr const char* kProvinceAggregateStatNames[] = {
    "stat.stability.policy",   "stat.stability.tierBonus", "stat.stability.drift",
    "stat.stability.stage",    "stat.stability.war",       "stat.stability.penalties",
    "stat.stability.province", "stat.stability.level",     "stat.stability.conversion"};
constexpr const char* kPolicyRateStatNames[] = {"stat.policy.level"};
constexpr const char* kNationRateStatNames[] = {"stat.nationRate.component"};
// Items. The separator of an item node's full name (category key, separator, node key).
constexpr const char* kItemFullNameSeparator = "/";
// Logged with the entry's name when its actions are prepared without an order.
constexpr const char* kItemPrepareWithoutOrderWarning = "ItemRegistryEntry: actions prepared without an order: ";
// Logged by StartItemByKey for a key no item template has: the key, this text, the nation's name.
constexpr const char* kItemUnknownKeyWarning = "ItemRegistry: no item template has the key ";
constexpr const char* kItemUnknownKeyNationText = " (asked by nation ";
// Logged for a saved order whose entry is not found again; it is dropped. Followed by the key.
constexpr const char* kItemOrderEntryLostWarning = "NationItemModule: a saved order names no item, dropped: ";
// The day texts of orders: the number and the days word; the days word's text key.
// Item popups: the title of a level change and of a completed item; the result titles and the
// formats ({0} the item, {1} the target); the title and format ({0} the taker, {1} the item) of a unique
// item another nation took, when the scenario names none.
constexpr const char* kItemLevelPopupTitleKey = "items.popup.completed";
constexpr const char* kItemSuccessTitleKey = "items.popup.success";
constexpr const char* kItemFailureTitleKey = "items.popup.failure";
constexpr const char* kItemSuccessFormatKey = "items.popup.success.text";
constexpr const char* kItemFailureFormatKey = "items.popup.failure.text";
constexpr const char* kItemTakenTitleKey = "items.popup.taken";
constexpr const char* kItemTakenFormatKey = "items.popup.taken.text";
// The titles of the player's dated notices of a finished order: succeeded, failed.
constexpr const char* kItemDoneNoticeKey = "items.notice.done";
constexpr const char* kItemFailedNoticeKey = "items.notice.failed";
constexpr const char* kItemDaysTextPattern = "{0} {1}";
constexpr const char* kItemDaysWordKey = "items.days";
// Scenario item data checks (each follows `item data: category "<key>": `).
constexpr const char* kItemDuplicateNodeKeyText = "two item nodes have the key ";
constexpr const char* kItemUnknownPrerequisiteText = "names an unknown prerequisite key ";
constexpr const char* kItemUnknownExclusiveText = "names an unknown exclusive key ";
constexpr const char* kItemEmptyNodeKeyText = "an item node has an empty key";
constexpr const char* kItemCategoryTooLargeText = "holds 500 item nodes or more";
// After an item's stored level: it is not under the item before it (a tree's first item is at level 0,
// each one at most one level deeper than the one before, and a tree has at most the given levels).
constexpr const char* kItemLevelOutOfTreeText = " does not follow the item before it in the tree (the first is at "
                                                "level 0, each at most one deeper than the one before, at most ";
constexpr const char* kItemCategoryPlaceholderName = "(unnamed category)";
// The nation record window's choice panels: the titles of a component's current value, next step and
// target.
constexpr const char* kChoiceCurrentTitleKey = "choice.current";
constexpr const char* kChoiceStepTitleKey = "choice.step";
constexpr const char* kChoiceTargetTitleKey = "choice.target";
constexpr const char* kChoiceHeadingKey = "choice.heading";
constexpr const char* kOptionChooserOnKey = "option.chooser.on";
constexpr const char* kOptionChooserOffKey = "option.chooser.off";
constexpr const char* kOptionChooserHintKey = "option.chooser.hint";
// The hint shown once play has started.
constexpr const char* kPlayHintTitleKey = "play.hint.title";
constexpr const char* kPlayHintTextKey = "play.hint.text";
constexpr const char* kOptionChooserResetKey = "option.chooser.reset";
// Scenario events. The key of a definition that names none; the source-tag prefix of the actions a
// stage runs (followed by the event's key); the separator of an action's preview label (key, stage, count).
constexpr const char* kEventDefaultKey = "event.unnamed";
constexpr const char* kEventSourcePrefix = "event:";
constexpr const char* kEventActionLabelSeparator = ".";
// The manager's two shared text keys (panels look them up).
constexpr const char* kEventSharedTextKey1 = "events.sharedText1";
constexpr const char* kEventSharedTextKey2 = "events.sharedText2";
// Manager messages, each followed by the key (and for a duplicate by the prefab's name).
constexpr const char* kEventDuplicateKeyWarning = "ScenarioEventManager: the event key is already registered: ";
constexpr const char* kEventDuplicateKeyPrefabText = " (prefab ";
constexpr const char* kEventUnknownKeyWarning = "ScenarioEventManager: no event has the key ";
constexpr const char* kEventHookProblem = "ScenarioEventManager: the hook does nothing: event \"";
constexpr const char* kEventUnknownKeyMessage = "ScenarioEventManager: cannot start unknown event ";
constexpr const char* kEventCannotStartMessage = "ScenarioEventManager: the event cannot start now: ";
constexpr const char* kEventNoTargetsMessage = "ScenarioEventManager: the event found no targets: ";
constexpr const char* kEventNoTargetsWarning = "ScenarioEventManager: the triggered event found no targets: ";
constexpr const char* kEventNoStagesError = "ScenarioEventManager: the event has no stages: ";
constexpr const char* kEventTableNoStagesWarning = "ScenarioEventTable: the before-elections event has no stages: ";
constexpr const char* kEventUnknownChainKeyError = "ScenarioEventManager: a saved chain event names no event: ";
// Session start check: a scene event manager needs its scenario driver.
constexpr const char* kEventNoDriverProblem = "eventManagerPrefab: the ScenarioEventManager has no scenario driver";

// The name of the province aggregate's own action (one province's stability), told apart from the
// other actions of the kind.
constexpr const char* kProvinceActionName = "provinceStability";
// War notices: a declaration between computer nations (title, the words between the two names,
// the button that looks at the attacker), and the reports of a declaration, a war's end and a truce.
constexpr const char* kWarDeclaredTitleKey = "notification.war.declared.title";
constexpr const char* kWarDeclaredJoinKey = "notification.war.declared.join";
constexpr const char* kWarDeclaredButtonKey = "notification.war.declared.button";
constexpr const char* kWarDeclaredReportKey = "notification.war.declared.report";
constexpr const char* kWarEndedReportKey = "notification.war.ended.report";
constexpr const char* kTruceReportKey = "notification.war.truce.report";
constexpr const char* kTreatyConcludedReportKey = "notification.treaty.concluded.report";
constexpr const char* kTreatyEndedReportKey = "notification.treaty.ended.report";
// The player's alert of a running treaty ({0} the other nation, {1} the days left): a truce, a pact.
constexpr const char* kTruceNotificationKey = "notification.treaty.truce";
constexpr const char* kPactNotificationKey = "notification.treaty.pact";
// The treaty entry of the HUD's tray: its tooltip ({0} the other nation) and the words before its end date.
constexpr const char* kTreatyTooltipKey = "notification.treaty.tooltip";
constexpr const char* kTreatyEndDateKey = "notification.treaty.ends";
// The alert of a war of the player: the words between the attacker's name and the defender's.
constexpr const char* kWarNotificationJoinKey = "notification.war.front.join";
// The label of a balance value that no band of the war balance scale holds.
constexpr const char* kWarBalanceFallbackLabel = "Undecided";
// War popups: the player declared on (title, text after the attacker's name, second text), a balance
// band reached, a front's outcome (victory, defeat, their rebellion forms, the words before the
// name) and an operation's outcome (title, body, won and lost lines, the suffix of a win that also
// defeated the other side's operation, and the resource keys of the two cases).
constexpr const char* kWarDeclaredOnPlayerTitleKey = "popup.war.declaredOnPlayer.title";
// The war declaration preview: its body, its two answers, and its breakdown lines ({0}: the points).
constexpr const char* kWarPreviewTextKey = "war.preview.text";
constexpr const char* kWarPreviewDeclareKey = "war.preview.declare";
constexpr const char* kWarPreviewBackKey = "war.preview.back";
constexpr const char* kWarPreviewTotalKey = "war.preview.total";
constexpr const char* kWarPreviewRelationKey = "war.preview.relation";
constexpr const char* kWarPreviewNoClaimKey = "war.preview.noclaim";
constexpr const char* kWarPreviewClaimKey = "war.preview.claim";
constexpr const char* kWarPreviewTruceKey = "war.preview.truce";
constexpr const char* kWarPreviewPactKey = "war.preview.pact";
// The event test window (a developer's, behind --debug-events): its captions and its log lines.
constexpr const char* kEventTestTitleKey = "eventtest.title";
constexpr const char* kEventTestTriggerKey = "eventtest.trigger";
constexpr const char* kEventTestStartKey = "eventtest.start";
constexpr const char* kEventTestOpenedWarning = "GameHud: the event test window was opened (debug events option)";
constexpr const char* kEventTestTriggeredWarning = "EventTestWindow: triggered the event ";
constexpr const char* kEventTestStartedWarning = "EventTestWindow: started the event ";
constexpr const char* kResourceHotkeyUsedWarning =
    "ResourceHotkeys: a resource shortcut changed the player's module of kind ";
constexpr const char* kHudWidgetKindError = "GameHud: an anchor names a widget kind without a prefab: ";
constexpr const char* kQuickSaveSlotInvalidError = "GameHud: the quick-save slot name is not valid: ";
constexpr const char* kWarDeclaredOnPlayerTextKey = "popup.war.declaredOnPlayer.text";
constexpr const char* kWarDeclaredOnPlayerSecondKey = "popup.war.declaredOnPlayer.second";
constexpr const char* kWarBandTitleKey = "popup.war.band.title";
constexpr const char* kWarBandMessageKey = "popup.war.band.message";
constexpr const char* kWarVictoryKey = "popup.war.victory";
constexpr const char* kWarDefeatKey = "popup.war.defeat";
constexpr const char* kWarRebelVictoryKey = "popup.war.rebelVictory";
constexpr const char* kWarRebelDefeatKey = "popup.war.rebelDefeat";
constexpr const char* kWarOutcomeKey = "popup.war.outcome";
// Rebels beaten while their side's action was enabled: not crushed, the front ends with this popup.
constexpr const char* kWarArmedRebelsBeatenTitleKey = "popup.war.armedRebelsBeaten.title";
constexpr const char* kWarArmedRebelsBeatenTextKey = "popup.war.armedRebelsBeaten.text";
constexpr const char* kOperationTitleKey = "popup.operation.title";
constexpr const char* kOperationOutcomeKey = "popup.operation.outcome";
constexpr const char* kOperationWonKey = "popup.operation.won";
constexpr const char* kOperationLostKey = "popup.operation.lost";
constexpr const char* kOperationSuffixKey = "popup.operation.suffix";
constexpr const char* kOperationWonResourceKey = "operationWon";
constexpr const char* kOperationLostResourceKey = "operationLost";

// The developer console: the success status text, the attachment header of a file sent as one (the
// file's name goes between prefix and suffix), the answers' content types, and the inspect command's
// lines (usage; not found, then the name; the object; each component; each field as lead, name, join,
// value; a value of a kind it does not show).
constexpr const char* kConsoleStatusOk = "OK";
constexpr const char* kConsoleAttachmentHeader = "Content-Disposition";
constexpr const char* kConsoleAttachmentPrefix = "attachment; filename=\"";
constexpr const char* kConsoleAttachmentSuffix = "\"";
constexpr const char* kConsoleJsonType = "application/json";
constexpr const char* kConsoleTextType = "text/plain; charset=utf-8";
constexpr const char* kConsoleInspectUsage = "usage: inspect <game object name>";
constexpr const char* kConsoleInspectNotFound = "no game object is named ";
constexpr const char* kConsoleInspectObject = "game object ";
constexpr const char* kConsoleInspectComponent = "  component ";
constexpr const char* kConsoleInspectFieldLead = "    ";
constexpr const char* kConsoleInspectFieldJoin = " = ";
constexpr const char* kConsoleUnshownValue = "(not shown)";
// The definition database's labels: the text of an index outside the list, and the province-name
// placeholder a label loses on its way to a prefix.
constexpr const char* kDefinitionLabelFallback = "";
constexpr const char* kDefinitionLabelPlaceholder = "{0}";
// Hint lists: the message of a list without messages, and the line-break marker of their texts.
constexpr const char* kHintWithoutMessages = "";
constexpr const char* kHintLineBreakMarker = "\\n";
constexpr const char* kHintLineBreak = "\n";
// Notification actions: the item order's text key, its refusal of an item module of another class (the
// class follows), and the title key of a war's province claim question.
constexpr const char* kItemOrderActionTextKey = "notification.itemOrder.open";
constexpr const char* kItemOrderActionWrongStateError =
    "ItemOrderAction: the ordering nation's item module is not a NationItemModule but ";
constexpr const char* kProvinceClaimTitleKey = "popup.provinceClaim.title";
// A listed world definition without entries (its key goes between the two).
constexpr const char* kListedDefinitionEmptyLead = "listed definition \"";
constexpr const char* kListedDefinitionEmptyTail = "\" has no entries";

// The nation script module (kind 22): the names scenario data reach its values, conditions and actions
// by, the six operators of a date condition, the separators of its lists, and its log texts.
namespace ScriptMember
{
// Values.
constexpr const char* kIsPlayer = "IsPlayer";
constexpr const char* kDefinitionName = "DefinitionName";
constexpr const char* kBlocMemberCount = "BlocMemberCount";
constexpr const char* kInRuleList = "InRuleList";
constexpr const char* kTierCategory = "TierCategory";
constexpr const char* kAtWar = "AtWar";
constexpr const char* kInActiveWar = "InActiveWar";
constexpr const char* kSetupFlag = "SetupFlag";
constexpr const char* kHasRebelNation = "HasRebelNation";
constexpr const char* kHasBloc = "HasBloc";
constexpr const char* kFavouredInWar = "FavouredInWar";
constexpr const char* kLeadsBloc = "LeadsBloc";
constexpr const char* kTierGlobalValue = "TierGlobalValue";
constexpr const char* kHasWeightedProvince = "HasWeightedProvince";
constexpr const char* kProvinceWeightTotal = "ProvinceWeightTotal";
constexpr const char* kHasOpenGoals = "HasOpenGoals";
constexpr const char* kHasOriginNation = "HasOriginNation";
// Conditions.
constexpr const char* kHasProvinceWithoutBuilding = "HasProvinceWithoutBuilding";
constexpr const char* kNationExists = "NationExists";
constexpr const char* kIsItemCompleted = "IsItemCompleted";
constexpr const char* kIsEventFlagged = "IsEventFlagged";
constexpr const char* kClaimsProvince = "ClaimsProvince";
constexpr const char* kIsGoalReached = "IsGoalReached";
constexpr const char* kHasOpenGoal = "HasOpenGoal";
constexpr const char* kLacksAnyProvince = "LacksAnyProvince";
constexpr const char* kNoneIsPlayer = "NoneIsPlayer";
constexpr const char* kWarSideHoldsProvinces = "WarSideHoldsProvinces";
constexpr const char* kOwnsProvince = "OwnsProvince";
constexpr const char* kDateCondition = "DateCondition";
// Actions.
constexpr const char* kDissolveOwnBloc = "DissolveOwnBloc";
constexpr const char* kLeaveBloc = "LeaveBloc";
constexpr const char* kAcceptCulture = "AcceptCulture";
constexpr const char* kClaim = "Claim";
constexpr const char* kDropClaim = "DropClaim";
constexpr const char* kDropClaimOf = "DropClaimOf";
constexpr const char* kClaimOwn = "ClaimOwn";
constexpr const char* kTakeProvince = "TakeProvince";
constexpr const char* kRecordPact = "RecordPact";
constexpr const char* kAnnexWhole = "AnnexWhole";
constexpr const char* kRaiseBlocScore = "RaiseBlocScore";
constexpr const char* kTakeProvinceWithCamera = "TakeProvinceWithCamera";
constexpr const char* kTakeProvinceByKey = "TakeProvinceByKey";
constexpr const char* kAnnex = "Annex";
constexpr const char* kTakeNamedProvince = "TakeNamedProvince";
constexpr const char* kRuleListStep = "RuleListStep";
constexpr const char* kRuleListStepWithPlayer = "RuleListStepWithPlayer";
constexpr const char* kTakeBorderProvince = "TakeBorderProvince";
constexpr const char* kAssimilate = "Assimilate";
constexpr const char* kBreakAway = "BreakAway";
constexpr const char* kSelectMapAnchor = "SelectMapAnchor";
constexpr const char* kSetProvinceCulture = "SetProvinceCulture";
constexpr const char* kRandomEventOfTwo = "RandomEventOfTwo";
constexpr const char* kClaimBorderProvince = "ClaimBorderProvince";
constexpr const char* kStartEventAfter = "StartEventAfter";
constexpr const char* kTriggerEventFor = "TriggerEventFor";
constexpr const char* kSwitchSetup = "SwitchSetup";
constexpr const char* kSetColour = "SetColour";
constexpr const char* kRename = "Rename";
constexpr const char* kReinforceRebels = "ReinforceRebels";
constexpr const char* kFocusedClaimsFromPlayer = "FocusedClaimsFromPlayer";
constexpr const char* kAdoptCulture = "AdoptCulture";
constexpr const char* kQueueDatedMessage = "QueueDatedMessage";
constexpr const char* kQueueDatedMessageWindow = "QueueDatedMessageWindow";
constexpr const char* kReapplySetup = "ReapplySetup";
constexpr const char* kAddToCounter = "AddToCounter";
constexpr const char* kScaleProvinceEconomy = "ScaleProvinceEconomy";
constexpr const char* kAddToWarSideA = "AddToWarSideA";
constexpr const char* kAddToWarSideB = "AddToWarSideB";
constexpr const char* kPostNotification = "PostNotification";
constexpr const char* kDismissNotification = "DismissNotification";
constexpr const char* kMarkGoalsReached = "MarkGoalsReached";
// What a scenario starts by name: a contest open to every nation (and one shown in its panel), a program.
constexpr const char* kStartContest = "StartContest";
constexpr const char* kStartContestShown = "StartContestShown";
constexpr const char* kStartProgram = "StartProgram";
// The province rule hooks, reached by name on the same module.
constexpr const char* kHookAddClaim = "AddClaim";
constexpr const char* kHookAddRandomClaim = "AddRandomClaim";
constexpr const char* kHookScaleProvinceEconomy = "ScaleProvinceEconomyOf";
constexpr const char* kHookConvertProvinceCulture = "ConvertProvinceCulture";
constexpr const char* kHookFindProvince = "FindProvince";
} // namespace ScriptMember
// The actions some rules and screens leave out (SpecialActionList): the one bloc-leadership action
// (kind 23) and the fourteen script-module actions (kind 22) that only keep the scenario's books.
constexpr const char* kSpecialLeadershipAction = ScriptMember::kDissolveOwnBloc;
constexpr const char* kSpecialScriptActions[] = {
    ScriptMember::kRuleListStep,      ScriptMember::kRuleListStepWithPlayer,
    ScriptMember::kSelectMapAnchor,   ScriptMember::kStartEventAfter,
    ScriptMember::kTriggerEventFor,   ScriptMember::kSwitchSetup,
    ScriptMember::kReapplySetup,      ScriptMember::kAddToCounter,
    ScriptMember::kQueueDatedMessage, ScriptMember::kQueueDatedMessageWindow,
    ScriptMember::kPostNotification,  ScriptMember::kDismissNotification,
    ScriptMember::kMarkGoalsReached,  ScriptMember::kRandomEventOfTwo,
};
// A date condition: "<operator>-<year>-<month>-<day>", one operator per comparison.
constexpr const char* kDateEqual = "equal";
constexpr const char* kDateAfter = "after";
constexpr const char* kDateFrom = "from";
constexpr const char* kDateNotEqual = "notEqual";
constexpr const char* kDateBefore = "before";
constexpr const char* kDateUntil = "until";
constexpr char16_t kDateSeparator = u'-';
// Logged once per condition text whose year, month and day make no date (the text follows in quotes).
constexpr const char* kDateInvalidError = "DateCondition: the text names no valid date: ";
// Checked when a session starts (follows `event "<key>": condition <n>: `).
constexpr const char* kDateCheckProblem = "the date condition is not an operator and three whole numbers: ";
// The separator of a province key list (condition C8), of a list of nation names (C9) and of a colour's
// three parts (action A28).
constexpr const char* kScriptListSeparator = ",";
constexpr char16_t kScriptNationListSeparator = u';';
constexpr char16_t kScriptColourSeparator = u',';
// Script action logs: a colour part that is not a number (the text follows), the pact action without
// its nation or its registry entry, and an unknown culture (the name follows in quotes).
constexpr const char* kScriptColourFormatError = "NationScriptModule: a colour part is not a number: ";
constexpr const char* kScriptPactNoNationError = "NationScriptModule: the pact names no nation: ";
constexpr const char* kScriptPactNoEntryError = "NationScriptModule: the item registry has no entry of kind 30";
constexpr const char* kScriptUnknownCultureWarning = "NationScriptModule: no culture has the name \"{0}\"";
// A province economy's scale that is NaN or infinite (the province key follows in quotes): the action and
// the hook leave the economy as it was.
constexpr const char* kScriptScaleNotANumberError = "NationScriptModule: the economic scale is not a finite number: ";
constexpr const char* kHookScaleNotANumberError = "ProvinceRuleHooks: the economic scale is not a finite number: ";
// A dated message queued by scenario data (the key follows in quotes, then the window's mark when its
// window was asked for): this game has no dated messages, so the action only says so, once a nation and key.
constexpr const char* kScriptDatedMessageFallback = "NationScriptModule: dated messages are not in this game, "
                                                    "nothing is queued for ";
constexpr const char* kScriptDatedMessageWindowMark = " (with its window)";

// Tweens. A named argument of the wrong kind: the runtime's invalid-cast error ({0}: the key, {1}: the
// kind read, {2}: the kind found, "null" for none).
constexpr const char* kTweenArgumentKindText = "Tween argument \"{0}\" must be a {1}, not {2}.";
// An enumeration argument that names no member ({0}: the key, {1}: the text, {2}: the enumeration,
// {3}: the member used instead), or that is neither the enumeration nor text ({1}: its kind).
constexpr const char* kTweenUnknownMemberText = "Tween argument \"{0}\": \"{1}\" names no member of {2}; {3} is used.";
// An apply step asked to ease a tween that has no curve (%d: its ease kind).
constexpr const char* kTweenWithoutCurveText = "The tween has no easing curve: ease kind %d selects none.";
constexpr const char* kTweenNotAMemberText =
    "Tween argument \"{0}\": a {1} is neither a {2} nor a member name; {3} is used.";
// A key/value list of odd length handed to MakeArgs (the count follows, then a full stop).
constexpr const char* kTweenArgumentsNotInPairsText =
    "Tween arguments come in key and value pairs, but the list holds an odd number of items: ";
// The value entry without one of its three keys, and with a start value it cannot ease (its kind
// follows, then a full stop).
constexpr const char* kTweenValueWithoutKeysText = "A value tween needs \"on_update\", \"from\" and \"to\".";
constexpr const char* kTweenValueOfAnotherKindText =
    "A value tween eases a float, Vector2, Vector3, Rect or Color, not a ";
// The sound-from entry on an object without an audio source and without "audio_source".
constexpr const char* kTweenSoundWithoutSourceText =
    "A sound tween needs an audio source: the object has none and the arguments give no \"audio_source\".";
// A path move whose path has a single point, and a look tween without a target.
constexpr const char* kTweenPathOfOnePointText = "A path move needs at least two points; this path has one.";
constexpr const char* kTweenLookWithoutTargetText = "A look tween needs a \"look_target\".";
// A shake or punch whose amount is not a number or infinite on an axis: it would leave the object there.
constexpr const char* kTweenAmountNotFiniteText =
    "A shake or punch amount must be a finite number on every axis, so the tween is stopped.";
// A handler key whose value is not text (the key follows, closed by a quote, then what it holds), and
// a handler name that no behaviour of the receiver has (the name follows, then its key).
constexpr const char* kTweenHandlerNotTextText = "A tween handler must be named by text, so the tween is stopped: \"";
constexpr const char* kTweenHandlerMissingText = "No behaviour of the receiver has the tween handler \"";
// A handler's receiver key that holds something other than a game object (the key follows, closed by a
// quote, then what it holds).
constexpr const char* kTweenHandlerReceiverText =
    "A tween handler's receiver must be a game object, so the tween is stopped: \"";
// A screen-fade entry before the screen-fade object exists.
constexpr const char* kTweenWithoutScreenFadeText =
    "A screen fade needs the screen-fade object: add it with AddScreenFadeObject first.";
// Path drawing in the editor's mode, which the player does not have: one error per segment.
constexpr const char* kTweenPolylineEditorText = "A polyline segment is drawn in the editor only, not at run time.";
constexpr const char* kTweenSplineEditorText = "A spline segment is drawn in the editor only, not at run time.";
// Tween events. A kind without a parameter table (%d: the kind) and a name a kind does not list (%s: the
// kind, %s: the name): the runtime's key-not-found error.
constexpr const char* kTweenEventNoKindText = "Tween kind %d has no parameter table.";
constexpr const char* kTweenEventUnlistedParameterText = "Tween kind %s takes no parameter \"%s\".";
// A stored value of the wrong kind (%s: the parameter, %s: the kind stored, %s: the kind given), and a
// parameter of a value type, or a path, that holds nothing (%s: the parameter).
constexpr const char* kTweenEventValueKindText = "Tween event parameter \"%s\" must be a %s, not %s.";
constexpr const char* kTweenEventMissingValueText = "Tween event parameter \"%s\" needs a value.";
// The start of an event whose path parameter holds nothing (%s: the event's tween name).
constexpr const char* kTweenEventPathWithoutValueText =
    "Tween event \"%s\": its path parameter holds no value, so no tween is started.";
// The start of an event of no tween kind (%d: the kind).
constexpr const char* kTweenEventUnknownKindText = "Tween event of unknown tween kind %d.";
// FindByName without a match: the name, then the game object's name, between these three texts.
constexpr const char* kTweenEventNotFoundTexts[] = {"No tween event named \"", "\" on the game object \"", "\"."};
// The icon a tween event draws in the editor view.
constexpr const char* kTweenEventIconName = "TweenEventIcon.png";
// The internal tween name of one start: the event's tween name, this text, a new unique identifier.
constexpr const char* kTweenEventNameSeparator = "#";
// GetNodes of a name under which no path is registered (the name follows, then a full stop).
constexpr const char* kTweenPathNotFoundText = "No tween path is registered under the name ";
// Council: the default text keys of its membership, vote and result notices and popups.
constexpr const char* kCouncilJoinedTitleKey = "council.joined.title";
constexpr const char* kCouncilLeftTitleKey = "council.left.title";
constexpr const char* kCouncilJoinedPopupKey = "council.joined.popup";
constexpr const char* kCouncilLeftPopupKey = "council.left.popup";
constexpr const char* kCouncilMembershipHeadingKey = "council.membership.heading";
constexpr const char* kCouncilPassedTitleKey = "council.passed.title";
constexpr const char* kCouncilPassedTextKey = "council.passed.text";
constexpr const char* kCouncilRepealedTextKey = "council.repealed.text";
constexpr const char* kCouncilFailedTitleKey = "council.failed.title";
constexpr const char* kCouncilFailedTextKey = "council.failed.text";
constexpr const char* kCouncilRepealFailedTextKey = "council.repealFailed.text";
constexpr const char* kCouncilProposedTextKey = "council.proposed.text";
constexpr const char* kCouncilProposedTitleKey = "council.proposed.title";
constexpr const char* kCouncilRepealProposedTextKey = "council.repealProposed.text";
constexpr const char* kCouncilShowButtonKey = "council.show";
// The council window's title and the line it shows while no resolution is in force.
constexpr const char* kCouncilWindowTitleKey = "council.window.title";
constexpr const char* kCouncilWindowNoneKey = "council.window.none";

// Council: the default text keys of its screens and vote-score reason lines (CouncilTexts, in its field
// order): the window's title, the headings of the votes and of the resolutions in force, the word after a
// day count, the proposer's caption, the propose button, the withdraw and repeal questions' title, the
// widget-kit council widgets' title; then one reason line per term of the score (attitude, affinity,
// relation, target relation, same bloc, target, lobby, item; the item key is a format whose {0} is the
// item's name).
constexpr const char* kCouncilTextKeys[] = {
    "council.window.title",    "council.window.underVote", "council.window.inForce",  "council.days",
    "council.proposer",        "council.propose",          "council.confirm",         "council.repealTitle",
    "council.reason.attitude", "council.reason.affinity",  "council.reason.relation", "council.reason.targetRelation",
    "council.reason.sameBloc", "council.reason.target",    "council.reason.lobby",    "council.reason.item"};
// The nations' controllers: a template's nation name without a nation (the name follows), a rule kind
// outside 0 to 16 (the kind follows), a kind whose rule class does not exist (its name follows), and
// the end of a refused factory's problem.
constexpr const char* kControllerWithoutNationText = "nation controller: no nation is named ";
constexpr const char* kRuleKindOutOfRangeText = "nation rule factory: not a rule kind: ";
constexpr const char* kRuleKindWithoutClassText = "nation rule factory: no rule class of kind ";
constexpr const char* kControllerFactoryDroppedText = "; the factory is dropped";
// The fixed names of the computer rules of this set.
constexpr const char* kBlocBehaviourRuleName = "BlocBehaviourRule";
constexpr const char* kReserveSpendingRuleName = "ReserveSpendingRule";
constexpr const char* kItemPlannerRuleName = "ItemPlannerRule";
constexpr const char* kLevelUpRuleName = "LevelUpRule";
constexpr const char* kBlocBuildingRuleName = "BlocBuildingRule";
constexpr const char* kRateRuleName = "RateRule";
constexpr const char* kContestAutoJoinRuleName = "ContestAutoJoinRule";
// Ranking periods: the ranking window's default title key (announced and started alike), the default
// name of a reward set, and the source name a reward's actions report in their warnings.
constexpr const char* kRankingWindowTitleKey = "ranking.window.title";
constexpr const char* kRankingSetDefaultName = "ranking.set";
// A nation's level record: the record information's title, its five line keys and its two line forms
// ({0}: the line's text, {1}: the formatted figure).
constexpr const char* kRankingRecordTitleKey = "ranking.record.title";
constexpr const char* kRankingRecordValueKey = "ranking.record.value";
constexpr const char* kRankingRecordFigureKey = "ranking.record.figure";
constexpr const char* kRankingRecordNoteKey = "ranking.record.note";
constexpr const char* kRankingRecordFirstShareKey = "ranking.record.firstShare";
constexpr const char* kRankingRecordSecondShareKey = "ranking.record.secondShare";
constexpr const char* kRankingRecordFigureForm = "{0}: {1}";
constexpr const char* kRankingRecordPercentForm = "{0}: {1}%";
constexpr const char* kRankingRewardSourceName = "ranking reward";
// Contests: the source name a place reward's actions report in their warnings.
constexpr const char* kContestSourceName = "contest reward";
// The fixed names of the computer war rules and the planner's texts.
constexpr const char* kWarDeclarationPlannerRuleName = "WarDeclarationRule";
constexpr const char* kPeaceNegotiationRuleName = "PeaceNegotiationRule";
constexpr const char* kWarVictoryRuleName = "WarVictoryRule";
constexpr const char* kWarConductRuleName = "WarConductRule";
constexpr const char* kWarPlannerDebugStart = "no target";
constexpr const char* kWarPlannerCandidateWarning = "war planner of ";
constexpr const char* kWarPlannerNoCivilisation = "has no primary civilisation and scores 0";
constexpr const char* kWarPlannerNoCulture = "has no dominant culture and scores 0";
constexpr const char* kCriticalEventWithoutOptionsProblem =
    "criticalEvent: has fewer than 2 options (criticalEventEntry is not set)";
// Effect identifiers the module entry lists treat specially: of module kind 19, the effects hidden when
// flagged and those shown only within the focused nation's bloc; and the effects a text filter lets
// through whatever their text.
constexpr const char* kEntryListHideableEffects[] = {"StandingHidden", "StandingSecret", "StandingPrivate"};
constexpr const char* kEntryListBlocEffects[] = {"StandingBloc", "StandingBlocLeader", "StandingBlocMember"};
constexpr const char* kEntryListUnfilteredEffects[] = {"Summary", "Total"};
// The map-mode window's province box: the text without a selected province, the format of rebellion
// risk and stability ({0}, {1}, as percentages) and the numeric format of both.
constexpr const char* kMapModeNoProvinceText = "-";
constexpr const char* kMapModeProvinceFormat = "{0}% / {1}% ({2}%)"; // risk, stability, the day's change of the risk
constexpr const char* kMapModeEconomyFormat = "{0}%";
constexpr const char* kMapModeNumberFormat = "F1";
// The title screen and the menus: the first-run preference (the language window opens while it asks
// for it), the tutorial prompt's and the notice window's show-once keys, the version label's format
// ({0}: the version text, {1}: the pack text) and the pack text's ({0}: the pack's name), the version
// text ({0}: the application's version), the separator between the two start warnings, and the errors.
constexpr const char* kFirstRunPreference = "Game.FirstRun";
constexpr const char* kTutorialPromptPreference = "Game.TutorialPrompt";
constexpr const char* kNoticeDismissedPreference = "Game.NoticeDismissed";
constexpr const char* kVersionLabelFormat = "{0}{1}";
constexpr const char* kPackTextFormat = " - {0}";
constexpr const char* kVersionTextFormat = "v{0}";
constexpr const char* kStartWarningSeparator = "\n\n";
constexpr const char* kTutorialPromptTextKey = "tutorial.prompt";
// The text key of a scenario button's start year ({0}).
constexpr const char* kScenarioYearKey = "choice.scenario.year";
// The title of the objective-set choice's one entry for a nation without sets of its own.
constexpr const char* kDefaultObjectiveSetTitleKey = "choice.objectives.free";
constexpr const char* kMenuContentLoadedError = "MainMenuScreen: the content pack did not load (status {0})";
constexpr const char* kLabelContentLoadedError = "VersionLabel: the content pack did not load (status {0})";
constexpr const char* kLabelMissingTextError = "VersionLabel: the version text is not set";
constexpr const char* kWebLinkRefusedWarning = "WebLinkButton: only https addresses are opened; refused ";

// The save and load window: title keys of the two modes, the questions before overwriting and
// deleting, the message about a save of the content pack, the action captions, the quick-save names,
// the failure messages, the default save name ({0}: nation, {1}: date), its date ({0} year, {1} month,
// {2} day), the information line ({0} scenario, {1} nation, {2} game date), the two substrings removed
// from a typed name and the characters filtered out of it (those a file name cannot hold).
constexpr const char* kSaveLoadLoadTitleKey = "saves.title.load";
constexpr const char* kSaveLoadSaveTitleKey = "saves.title.save";
constexpr const char* kSaveLoadOverwriteTitleKey = "saves.overwrite.title";
constexpr const char* kSaveLoadOverwriteTextKey = "saves.overwrite.text";
constexpr const char* kSaveLoadPackTitleKey = "saves.pack.title";
constexpr const char* kSaveLoadPackButtonKey = "saves.pack.button";
constexpr const char* kSaveLoadPackTextKey = "saves.pack.text";
constexpr const char* kSaveLoadDeleteTitleKey = "saves.delete.title";
constexpr const char* kSaveLoadDeleteTextKey = "saves.delete.text";
constexpr const char* kSaveLoadLoadCaptionKey = "saves.action.load";
constexpr const char* kSaveLoadSaveCaptionKey = "saves.action.save";
constexpr const char* kSaveLoadQuickSaveKey = "saves.quick";
constexpr const char* kSaveLoadPreviousQuickSaveKey = "saves.quick.previous";
// The slot F6 saves into (a slot name like any other: checked before use).
constexpr const char* kQuickSaveSlotName = "quicksave";
constexpr const char* kSaveLoadSaveFailedTitleKey = "saves.failed.save";
constexpr const char* kSaveLoadLoadFailedTitleKey = "saves.failed.load";
constexpr const char* kSaveLoadNameFormat = "{0} {1}";
constexpr const char* kSaveLoadDateFormat = "%04d-%02d-%02d";
constexpr const char* kSaveLoadInfoFormat = "{0} - {1} - {2}";
constexpr const char* kSaveLoadRemovedNameParts[] = {"..", ".sav"};
// The cloud section of the save and load window: the tag of the game's entries in the platform's
// saved-games store and the section's title key.
constexpr const char* kCloudSaveFileTag = "vanto.save";
constexpr const char* kCloudSaveTitleKey = "saves.cloud.title";
// The local tab's title, the notice of a failed upload or download, the rows' date text (date, time)
// and the captions of the upload and download buttons.
constexpr const char* kCloudSaveLocalTitleKey = "saves.local.title";
constexpr const char* kCloudSaveFailedTitleKey = "saves.cloud.failed";
constexpr const char* kCloudSaveDateFormat = "{0} {1}";
constexpr const char* kCloudSaveUploadKey = "saves.cloud.upload";
constexpr const char* kCloudSaveDownloadKey = "saves.cloud.download";

// Mission slots (log texts; the slot key follows).
constexpr const char* kMissionUnknownSlot = "MissionManager: no mission slot has the key ";
constexpr const char* kMissionNoSavedSlot = "MissionManager: the save holds no record of mission slot ";
// A mission's description pattern that its arguments cannot fill ({0} the mission key, {1} the pattern).
constexpr const char* kMissionBadPattern = "Mission \"{0}\": the description \"{1}\" does not fit its arguments";

// The popup's option rows: the parameter text of an action that gives its row the popup's nation
// instead of the popup's text (compared for exact equality).
constexpr const char* kPopupOptionNationParameter = "TargetNation";
// The scenario event window's outcome rows: an option's duration after a lasting outcome's title, and the
// detail of an outcome naming a nation that none matches.
constexpr const char* kEventOptionDurationKey = "event.option.duration";
constexpr const char* kEventOptionSeveralKey = "event.option.several";
// The note after the title of an outcome row whose action carries a note, and its pattern.
constexpr const char* kEventOptionNoteKey = "event.option.note";
constexpr const char* kEventOptionNoteFormat = "{0} ({1})";
// The event window's level lines: the player's current and target level of each level module.
constexpr const char* kEventLevelAKey = "event.levels.a";
constexpr const char* kEventLevelBKey = "event.levels.b";
constexpr const char* kEventLevelCKey = "event.levels.c";
// A tooltip's label-value line ({0} the label, {1} the value).
constexpr const char* kLabelValueFormat = "{0}: {1}";
// A popup's text with the reason its first answer is refused below it.
constexpr const char* kPopupRefusalFormat = "{0}\n\n{1}";
// The province level marker: its tooltip's level line (level name) and cost label, the completion
// popup's title and question (the whole chain's cost), and why a completion is refused.
constexpr const char* kProvinceLevelNameKey = "province.level.name";
constexpr const char* kProvinceLevelCostKey = "province.level.cost";
constexpr const char* kProvinceLevelTitleKey = "province.level.title";
constexpr const char* kProvinceLevelQuestionKey = "province.level.question";
constexpr const char* kProvinceLevelMoneyShortKey = "province.level.moneyshort";
// Action message rows. The shared two-value line ({0} the first text, {1} the second), the name a row
// without a flag holder appends to its title ({0} the title, {1} the nation's name), the one-value
// format and the fixed number format of a bare value.
constexpr const char* kTwoValueLineFormat = "{0}: {1}";
constexpr const char* kActionNationNameFormat = "{0} ({1})";
constexpr const char* kOneValueFormat = "{0}";
constexpr const char* kActionValueNumberFormat = "F1";
// Logged when a module gives no description of an action ({0} the kind's name, {1} the parameter).
constexpr const char* kActionNotDescribedLog = "ActionMessageItem: no description for {0} / {1}";
// Kind-4 rows that name the other nation, kind-22 rows shown only toward a nation in a bloc it does not
// lead, kind-28 rows whose detail is a text of the action's value and kind-25 rows whose detail is the
// text of the action's name.
constexpr const char* kActionNamesNationParameter = "RelationTo";
constexpr const char* kActionBlocMemberParameter = "BlocMember";
constexpr const char* kActionValueTextParameter = "ValueText";
constexpr const char* kActionNameTextParameter = "NameText";
// Kind-22 parameters never listed as rows unless a text replaces them.
constexpr const char* kActionRowHiddenParameters[] = {"BlocJoin",     "BlocLeave",  "BlocKick",   "BlocLead",
                                                      "BlocDissolve", "BlocRename", "BlocInvite", "BlocMerge"};
// The item cost breakdown's part keys.
constexpr const char* kCostEconomyPartKey = "cost.part.economy";
constexpr const char* kCostModulePartKey = "cost.part.module";
constexpr const char* kCostProvincePartKey = "cost.part.provinces";
// The province choice window's titles by kind, and the province release window's cost line ({0} the
// total cost of the picks).
constexpr const char* kProvinceChoiceTitleKeys[] = {"pick.province.border.title", "pick.province.listed.title",
                                                    "pick.province.cession.title"};
constexpr const char* kProvinceReleaseCostKey = "pick.release.cost";
// The project window's state line on its open and its completed page.
constexpr const char* kProjectOpenPageKey = "project.page.open";
constexpr const char* kProjectCompletedPageKey = "project.page.completed";
// The item list's column headers and the saving notice.
constexpr const char* kItemListNameKey = "itemlist.name";
constexpr const char* kItemListFirstKey = "itemlist.cost";
constexpr const char* kItemListSecondKey = "itemlist.days";
constexpr const char* kItemListValueKey = "itemlist.price";
constexpr const char* kSavingNoticeKey = "saving.notice";
// The unit text after the state set's charge.
constexpr const char* kStateTotalUnitKey = "nation.state.total.unit";
// The tooltip over the cost of turning against another nation.
constexpr const char* kRelationTitleKey = "relation.tooltip.title";
constexpr const char* kRelationCostKey = "relation.tooltip.cost";
constexpr const char* kRelationFixedCostKey = "relation.tooltip.cost.cause";
constexpr const char* kRelationTruceKey = "relation.tooltip.truce";
constexpr const char* kRelationPactKey = "relation.tooltip.pact";

// War notices and deployment: the notice's title key ({0}: the other side's name), the preset names,
// the captions of the answers, the details, commit-all and confirm buttons,
// the amount window's title key, its value ({0} of {1}) and locked ({0}: the title, {1}: units) texts,
// a unit item's tooltip ({0}: the type's name, {1}: the suffix text) and its suffix and alert keys,
// a modifier line ({0}: the other type, {1}: the value) with the plus of a gain, and the map tooltips'
// gain format.
constexpr const char* kWarNoticeTitleKey = "war.notice.title";
constexpr const char* kWarNoticePresetKeys[] = {"war.notice.preset.none", "war.notice.preset.half",
                                                "war.notice.preset.all"};
constexpr const char* kWarNoticeAcceptKey = "war.notice.accept";
constexpr const char* kWarNoticeDeclineKey = "war.notice.decline";
constexpr const char* kWarNoticeDetailsKey = "war.notice.details";
// The days a front's preparation adds to the transfer delay.
constexpr const char* kWarNoticePreparationFormatKey = "war.notice.preparation";
constexpr const char* kUnitCommitAllKey = "war.deploy.commit";
constexpr const char* kUnitAmountConfirmKey = "war.deploy.confirm";
constexpr const char* kUnitAmountTitleKey = "war.deploy.title";
constexpr const char* kUnitAmountValueFormat = "{0}/{1}";
constexpr const char* kUnitAmountLockedFormat = "{0}: {1} engaged";
constexpr const char* kUnitTooltipFormat = "{0} {1}";
constexpr const char* kUnitTooltipSuffixKey = "war.deploy.unit.suffix";
constexpr const char* kUnitAlertLineKey = "war.deploy.unit.alert";
constexpr const char* kUnitModifierLineFormat = "{0}: {1}";
constexpr const char* kUnitModifierPlus = "+";
constexpr const char* kTooltipGainFormat = "+{0}";
// The deployment panel's requirement rows: the two costs ({0} held, {1} needed), then the days left
// and the chance, each followed by its number.
constexpr const char* kRequirementEconomyKey = "war.deploy.require.economy";
constexpr const char* kRequirementStateKey = "war.deploy.require.state";
constexpr const char* kRequirementCountKey = "war.deploy.require.days";
constexpr const char* kRequirementPercentKey = "war.deploy.require.chance";

// The war module host's title, the planners' names and their log of a unit key the world lacks.
constexpr const char* kWarModuleHostTitleKey = "warModule.title";
constexpr const char* kStockPlannerRuleName = "StockPlannerRule";
constexpr const char* kFrontPlannerRuleName = "FrontPlannerRule";
constexpr const char* kPlannerUnknownUnitText = "unit planner: no unit type has the key ";

// Buildings: the completion popup and the effect lines of the building panels.
constexpr const char* kBuildingCompletedTitleKey = "building.completed.title";
constexpr const char* kBuildingPlaceMarkedKey = "building.place.marked";
constexpr const char* kBuildingPlaceUnmarkedKey = "building.place.unmarked";
constexpr const char* kBuildingCompletedFormat = "{0} {1} {2}";
constexpr const char* kBuildingPopupCaptionKey = "building.popup.caption";
constexpr const char* kBuildingEffectPositiveSign = "+";
constexpr const char* kBuildingEffectNegativeSign = "";
constexpr const char* kBuildingEffectFormat = " {0}{1}";

// Secondary registry entries: the failure notices, the counter texts and the result popup.
constexpr const char* kSecondaryNoticeTitleKey = "secondary.notice.title";
constexpr const char* kSecondaryActorNoticeKey = "secondary.notice.actor";   // {0} the target, {1} the entry
constexpr const char* kSecondaryTargetNoticeKey = "secondary.notice.target"; // {0} the actor, {1} the entry
constexpr const char* kSecondaryCounterSuccessKey = "secondary.counter.success";
constexpr const char* kSecondaryCounterFailureKey = "secondary.counter.failure";
constexpr const char* kSecondaryResultTitleKey = "secondary.result.title";
constexpr const char* kSecondaryResultTargetKey = "secondary.result.target"; // {0} the entry
constexpr const char* kSecondaryResultSourceKey = "secondary.result.source"; // {0} the entry, {1} the target
constexpr const char* kSecondaryResultJoinFormat = "{0}\n{1}";
constexpr const char* kSecondaryCounterName = "Counter";
constexpr const char* kSecondaryNoFailureEntryWarning =
    "ItemRegistry: the secondary entries fail through the action entry of kind 5, and there is none";
constexpr const char* kSecondaryNoFailureEffectWarning =
    "ItemRegistry: the secondary entries fail through the action entry of kind 5, which has no effects: ";
// Front actions and orders: a requirement row's amount ({0} in stock of {1} needed), its tooltip lines
// ({0}: the label, {1}: the value) and the need and bonus labels, an action row's chance ({0}: percent)
// and the failure text of an action that cannot be ordered, the order panel's progress ({0}: the
// figure) and the cancel question, the unit bonus tooltip's kind labels and line ({0}: the type,
// {1}: the value, {2}: the kind).
constexpr const char* kRequirementAmountFormat = "{0}/{1}";
constexpr const char* kRequirementLineFormat = "{0}: {1}";
constexpr const char* kRequirementNeedKey = "war.action.need";
constexpr const char* kRequirementBonusKey = "war.action.bonus";
constexpr const char* kActionChanceFormat = "{0}%";
constexpr const char* kActionFailedKey = "war.action.failed";
constexpr const char* kActionApplyKey = "war.action.apply";
constexpr const char* kOrderProgressFormat = "{0}%";
constexpr const char* kOrderCancelTitleKey = "war.order.cancel.title";
constexpr const char* kOrderCancelTextKey = "war.order.cancel.text";
constexpr const char* kOrderCancelKey = "war.order.cancel";
constexpr const char* kWarWindowActionsKey = "war.window.actions";
constexpr const char* kWarWindowCloseKey = "war.window.close";
// The war window: its title, the peace button's caption and tooltips (usable, or {0}: the days until
// both sides may negotiate), the war-module button's caption and status (ready, resting {0} days, on an
// operation), and a count tooltip's line ({0}: the text, {1}: the count).
constexpr const char* kWarWindowTitleKey = "war.window.title";
constexpr const char* kWarStalemateKey = "war.window.stalemate";
constexpr const char* kWarWindowPeaceKey = "war.window.peace";
constexpr const char* kWarPeaceAvailableKey = "war.window.peace.available";
constexpr const char* kWarPeaceWaitKey = "war.window.peace.wait";
constexpr const char* kWarWindowModuleKey = "war.window.module";
constexpr const char* kWarModuleReadyKey = "war.window.module.ready";
constexpr const char* kWarModuleCooldownKey = "war.window.module.cooldown";
constexpr const char* kWarModuleBusyKey = "war.window.module.busy";
// A side's place in the war window without an operation (the player's: pick one; another's: none under
// way), and the line of the player's completed items.
constexpr const char* kWarSideChooseKey = "war.window.side.choose";
constexpr const char* kWarSideIdleKey = "war.window.side.idle";
constexpr const char* kWarPlayerItemsKey = "war.window.items";
constexpr const char* kCountLineFormat = "{0}: {1}";
// A pair of nations' tooltip: at peace, at war, and the balance of their front ({0}: signed, the first's).
constexpr const char* kWarPairPeaceKey = "war.pair.peace";
constexpr const char* kWarPairWarKey = "war.pair.war";
constexpr const char* kWarPairBalanceKey = "war.pair.balance";
// An operation's requirements panel: the balance points' suffix, a row's committed/asked separator, and
// the breakdown's lines ({0}: the total, the operation's weight, the terrains drawn and own, the nation's own part).
constexpr const char* kRequirementBalanceSuffix = "%";
constexpr const char* kRequirementCountSeparator = "/";
constexpr const char* kBreakdownTotalKey = "war.breakdown.total";
constexpr const char* kBreakdownWeightKey = "war.breakdown.weight";
constexpr const char* kBreakdownNationKey = "war.breakdown.nation";
constexpr const char* kBreakdownTerrainKey = "war.breakdown.terrain";
constexpr const char* kBreakdownBaseTerrainKey = "war.breakdown.baseTerrain";
// The peace talks: titles and subtitles of the own talks and of a received proposal, the cooldown
// tooltip ({0}: days), the buttons, the waiting marker, the captions, the three tabs, the totals' rows,
// the term rows' cost caption and blocked text, and the province pick window's caption and buttons.
constexpr const char* kPeaceOwnTitleKey = "peace.window.own.title";
constexpr const char* kPeaceOwnSubtitleKey = "peace.window.own.subtitle";
constexpr const char* kPeaceProposalTitleKey = "peace.window.proposal.title";
constexpr const char* kPeaceProposalSubtitleKey = "peace.window.proposal.subtitle";
constexpr const char* kPeaceCooldownKey = "peace.window.cooldown";
constexpr const char* kPeaceConfirmKey = "peace.window.confirm";
constexpr const char* kPeaceRejectKey = "peace.window.reject";
constexpr const char* kPeaceWaitingKey = "peace.window.waiting";
constexpr const char* kPeaceCostKey = "peace.window.cost";
constexpr const char* kPeaceBalanceKey = "peace.window.balance";
constexpr const char* kPeaceWhiteTabKey = "peace.tab.white";
constexpr const char* kPeaceDemandsTabKey = "peace.tab.demands";
constexpr const char* kPeaceOffersTabKey = "peace.tab.offers";
constexpr const char* kPeaceTotalsAmountKey = "peace.totals.amount";
constexpr const char* kPeaceTotalsPointsKey = "peace.totals.points";
constexpr const char* kPeaceTermCaptionKey = "peace.term.caption";
constexpr const char* kPeaceTermBlockedKey = "peace.term.blocked";
constexpr const char* kPeacePickCaptionKey = "peace.pick.caption";
constexpr const char* kPeacePickDoneKey = "peace.pick.done";
constexpr const char* kPeacePickDiscardKey = "peace.pick.discard";
constexpr const char* kPeaceAnswerTitleKey = "peace.answer.title";
constexpr const char* kPeaceAnswerAcceptedKey = "peace.answer.accepted";
constexpr const char* kPeaceAnswerRejectedKey = "peace.answer.rejected";
// The army's window: its title and the texts of its active and inactive panels.
// The default words for an operation's chance.
constexpr const char* kChanceLowKey = "war.chance.low";
constexpr const char* kChanceEvenKey = "war.chance.even";
constexpr const char* kChanceHighKey = "war.chance.high";
constexpr const char* kChanceUnknownKey = "war.chance.unknown";
constexpr const char* kWarModuleTitleKey = "war.module.title";
constexpr const char* kWarModuleActiveKey = "war.module.active";
constexpr const char* kWarModuleInactiveKey = "war.module.inactive";
constexpr const char* kUnitBonusAttackKey = "war.bonus.attack";
constexpr const char* kUnitBonusDefenceKey = "war.bonus.defence";
constexpr const char* kUnitBonusLineFormat = "{0} {1} {2}";

// The war-effort window: its HUD button, the war overview's indicators, the war cards, the action rows
// and the action result window.
constexpr const char* kWarEffortOpenKey = "war.effort.open";
constexpr const char* kWarEffortTitleKey = "war.effort.title";
constexpr const char* kWarEffortBatchIconKey = "war.effort.batchIcon";
constexpr const char* kWarOverviewCooldownKey = "war.overview.cooldown";
constexpr const char* kWarOverviewActionKey = "war.overview.action";
constexpr const char* kWarCardTitleKey = "war.card.title";
constexpr const char* kWarActionChanceKey = "war.row.chance";
constexpr const char* kWarActionCostKey = "war.row.cost";
constexpr const char* kWarActionBaseChanceKey = "war.row.base.chance";
constexpr const char* kWarActionResistanceKey = "war.row.resistance";
constexpr const char* kWarActionConfirmKey = "war.row.confirm";
constexpr const char* kWarActionRunKey = "war.row.run";
constexpr const char* kWarResultSuccessKey = "war.result.success";
constexpr const char* kWarResultFailureKey = "war.result.failure";
constexpr const char* kWarResultGoToKey = "war.result.goto";
// The map's action rings: the buttons' titles and condition lines ({0}: the condition, {1}: the current
// value, {2}: the required value), the bloc button's score ({0}), wait ({0}: days, {1}: the unit word)
// and description ({0}: the target, {1}: the player or the bloc), the war button's reason lines ({0}:
// the reason) and the peace button's wait ({0}: days).
constexpr const char* kActionConditionFormat = "{0}: {1} / {2}";
constexpr const char* kActionScoreFormat = "{0}%";
constexpr const char* kActionWaitFormat = "{0} {1}";
constexpr const char* kActionReasonFormat = "- {0}";
constexpr const char* kRingBlocTitleKey = "ring.bloc.title";
constexpr const char* kRingBlocJoinKey = "ring.bloc.join";
constexpr const char* kRingBlocLeaveKey = "ring.bloc.leave";
constexpr const char* kRingBlocRelationKey = "ring.bloc.relation";
constexpr const char* kRingBlocPointsKey = "ring.bloc.points";
constexpr const char* kRingBlocInfluenceKey = "ring.bloc.influence";
constexpr const char* kRingBlocDaysKey = "ring.bloc.days";
constexpr const char* kRingBlocReadyKey = "ring.bloc.ready";
constexpr const char* kRingWarTitleKey = "ring.war.title";
constexpr const char* kRingWarRelationKey = "ring.war.relation";
constexpr const char* kRingWarReasonAKey = "ring.war.reason.claim";
constexpr const char* kRingWarReasonBKey = "ring.war.reason.cause";
constexpr const char* kRingPeaceTitleKey = "ring.peace.title";
constexpr const char* kRingPeaceWaitKey = "ring.peace.wait";
constexpr const char* kRingPeaceReadyKey = "ring.peace.ready";
constexpr const char* kRingItemTitleKey = "ring.item.title";
constexpr const char* kRingItemPointsKey = "ring.item.points";
constexpr const char* kRingRelationTitleKey = "ring.relation.title";
constexpr const char* kRingWarWindowTitleKey = "ring.warWindow.title";
constexpr const char* kRingConstructionTitleKey = "ring.construction.title";
constexpr const char* kRingConstructionUnderWayKey = "ring.construction.underWay";
constexpr const char* kRingConstructionPointsKey = "ring.construction.points";
constexpr const char* kRingConstructionPoolKey = "ring.construction.pool";
constexpr const char* kRingConstructionBusyKey = "ring.construction.busy";
constexpr const char* kRingConstructionPrerequisiteKey = "ring.construction.prerequisite";
constexpr const char* kRingMoreTitleKey = "ring.more.title";
constexpr const char* kRingBuildingDaysKey = "ring.building.days";
constexpr const char* kRingBuildingRequirementKey = "ring.building.requirement";
constexpr const char* kConstructionHaveNeedFormat = "{0}/{1}";
constexpr const char* kConstructionNewTitleKey = "construction.title.new";
constexpr const char* kConstructionExistingTitleKey = "construction.title.existing";
constexpr const char* kConstructionBuildKey = "construction.build";
constexpr const char* kConstructionCancelKey = "construction.cancel";
constexpr const char* kConstructionBusyKey = "construction.busy";
constexpr const char* kConstructionUnknownEffectKey = "construction.effect.unknown";
// The war declaration window ({0}: the defender's name; the cost lines' have {0} and need {1}).
constexpr const char* kDeclareTitleKey = "war.declare.title";
// The title when the war goes to the target's bloc leader: {0} the target, {1} the leader.
constexpr const char* kDeclareTitleLeaderKey = "war.declare.title.leader";
constexpr const char* kDeclareConfirmKey = "war.declare.confirm";
constexpr const char* kDeclareMoneyKey = "war.declare.money";
constexpr const char* kDeclarePointsKey = "war.declare.points";
constexpr const char* kDeclareDurationKey = "war.declare.duration";
constexpr const char* kDeclareVersusKey = "war.declare.versus";
// The captions of a side's strength and allowance and of the pair's relation limit and figure.
constexpr const char* kDeclareStrengthKey = "war.declare.strength";
constexpr const char* kDeclareAllowanceKey = "war.declare.allowance";
constexpr const char* kDeclareRelationLimitKey = "war.declare.relationLimit";
constexpr const char* kDeclarePairFigureKey = "war.declare.pairFigure";
constexpr const char* kHaveNeedFormat = "{0}/{1}";
// The bloc proposal dialog: titles, descriptions ({0}: the target or the bloc, {1}: the other name),
// captions, and the sign of a leaving step's changes.
constexpr const char* kProposalJoiningTitleKey = "bloc.proposal.join.title";
constexpr const char* kProposalLeavingTitleKey = "bloc.proposal.leave.title";
constexpr const char* kProposalJoiningTextKey = "bloc.proposal.join.text";
constexpr const char* kProposalExpelTextKey = "bloc.proposal.expel.text";
constexpr const char* kProposalLeavingTextKey = "bloc.proposal.leave.text";
constexpr const char* kProposalJoiningCaptionKey = "bloc.proposal.join.caption";
constexpr const char* kProposalLeavingCaptionKey = "bloc.proposal.leave.caption";
constexpr const char* kProposalSignPrefix = "-";
// The stage cards of the item tree's overview: the question before a level order, the message when no job
// slot is free ({0} free, {1} slots), and the captions of the card's lines.
constexpr const char* kStageConfirmKey = "stage.confirm";
constexpr const char* kStageSlotsFullTitleKey = "stage.slots.title";
constexpr const char* kStageSlotsFullFormatKey = "stage.slots.format";
constexpr const char* kStageRateAKey = "stage.rate.income";
constexpr const char* kStageRateBKey = "stage.rate.growth";
constexpr const char* kStagePoolKey = "stage.budget";
constexpr const char* kStagePointsKey = "stage.capability";
constexpr const char* kStageMoneyKey = "stage.money";
constexpr const char* kStageActionPointsKey = "stage.points";
constexpr const char* kStageDaysKey = "stage.days";
constexpr const char* kItemTreeOverviewTitleKey = "items.overview";

// Preference keys of the sound settings (floats): the master volume and the music volume; and the
// error of a playlist name the audio package does not know.
constexpr const char* kMasterVolumePreference = "Sound.MasterVolume";
constexpr const char* kMusicVolumePreference = "Sound.MusicVolume";
// The settings window's stored screen resolution and full-screen state.
constexpr const char* kScreenWidthPreference = "Screen.Width";
constexpr const char* kScreenHeightPreference = "Screen.Height";
constexpr const char* kScreenRefreshPreference = "Screen.RefreshRate";
constexpr const char* kScreenFullScreenPreference = "Screen.FullScreen";
// The scene loader's line as the player quits.
constexpr const char* kQuitLogLine = "SceneLoader: the player quits the game";
// The options window's autosave row: the interval ({0}: months) and no autosave.
constexpr const char* kAutosaveEveryKey = "menu.autosave.every";
constexpr const char* kAutosaveOffKey = "menu.autosave.off";
constexpr const char* kUnknownPlaylistPrefix = "FloatSettings: the audio package has no playlist \"";
constexpr const char* kUnknownPlaylistSuffix = "\"";

// The settings keys of the value lines that show texts chosen by a source record: the two texts of a
// two-text line (source's second flag set, clear) and the five of a five-text line, in order.
constexpr const char* kTwoTextLineSetKey = "valueline.set";
constexpr const char* kTwoTextLineClearKey = "valueline.clear";
constexpr const char* kFiveTextLineKeys[5] = {"valueline.text1", "valueline.text2", "valueline.text3",
                                              "valueline.text4", "valueline.text5"};

// The identifiers of the two actions that change a nation's capacity base, whose effect lines show the
// change in units rather than the action's value.
constexpr const char* kCapacityActionKeys[2] = {"capacity.raise", "capacity.cut"};

// The unit screens: the order window's titles, captions and days placeholder, the detail window's order
// hint and a unit type's category names (by kind), the list's count formats, the queue's days format and
// the cancel window's title and head.
constexpr const char* kUnitOrderTitleKey = "unit.order.title";
constexpr const char* kUnitDisbandTitleKey = "unit.order.disband";
constexpr const char* kUnitOrderConfirmKey = "unit.order.confirm";
constexpr const char* kUnitOrderNoDays = "-";
constexpr const char* kUnitMoneyCaptionKey = "unit.caption.money";
constexpr const char* kUnitPointsCaptionKey = "unit.caption.points";
constexpr const char* kUnitDaysCaptionKey = "unit.caption.days";
constexpr const char* kUnitLoadCaptionKey = "unit.caption.load";
constexpr const char* kUnitPoolCaptionKey = "unit.caption.pool";
constexpr const char* kUnitOrderQuantityFormat = "{0}/{1}";
constexpr const char* kUnitDetailHintKey = "unit.detail.hint";
constexpr const char* kUnitDetailOrderKey = "unit.detail.order";
constexpr const char* kUnitDetailDisbandKey = "unit.detail.disband";
constexpr const char* kUnitDetailLockedKey = "unit.detail.locked";
constexpr const char* kUnitDetailUnlockKey = "unit.detail.unlock";
constexpr const char* kUnitDetailDeployedKey = "unit.detail.deployed";
constexpr const char* kUnitDetailDeployedNoneKey = "unit.detail.deployedNone";
constexpr const char* kUnitPositiveFormat = "+{0}";
constexpr const char* kUnitCategoryKeys[3] = {"unit.category.0", "unit.category.1", "unit.category.2"};
constexpr const char* kUnitRowPlaceholder = "-";
constexpr const char* kUnitRowWithBlocFormat = "{0} (+{1})";
constexpr const char* kUnitRowOwnFormat = "{0}";
constexpr const char* kUnitQueueDaysKey = "unit.queue.days";
constexpr const char* kUnitQueueDaysFormat = "{0} {1}";
constexpr const char* kUnitQueueCancelKey = "unit.queue.cancel";
// The HUD tray's cancel of one unit of an order.
constexpr const char* kUnitQueueCancelOneKey = "unit.queue.cancelOne";
constexpr const char* kUnitListTitleKey = "unit.list.title";
constexpr const char* kUnitQueueTitleKey = "unit.queue.title";
constexpr const char* kUnitCancelTitleKey = "item.request.unitCancel";
constexpr const char* kUnitCancelHeadKey = "item.request.unitCancelHead";

// The module overview's title.
constexpr const char* kModuleOverviewTitleKey = "module.overview.title";

// The war effort's side column: the ranking's caption and empty line, the army's figures and its
// buy and release buttons, the trade window's titles, captions and confirm, the item chips' caption,
// the enemies' caption.
constexpr const char* kWarEffortRankingKey = "war.effort.ranking";
constexpr const char* kWarEffortRankingEmptyKey = "war.effort.rankingEmpty";
constexpr const char* kWarEffortPanelTitleKey = "war.effort.panel";
constexpr const char* kWarEffortPointsKey = "war.effort.points";
constexpr const char* kWarEffortAmountKey = "war.effort.amount";
constexpr const char* kWarEffortPoolKey = "war.effort.pool";
constexpr const char* kWarEffortBudgetTotalKey = "war.effort.budgetTotal";
constexpr const char* kWarEffortAllocationsKey = "war.effort.allocations";
constexpr const char* kWarEffortBudgetFreeKey = "war.effort.budgetFree";
constexpr const char* kWarEffortNextPeriodKey = "war.effort.nextPeriod";
constexpr const char* kWarEffortCostKey = "war.effort.cost";
constexpr const char* kWarEffortBuyKey = "war.effort.buy";
constexpr const char* kWarEffortReleaseKey = "war.effort.release";
constexpr const char* kWarEffortBuyTitleKey = "war.effort.buyTitle";
constexpr const char* kWarEffortReleaseTitleKey = "war.effort.releaseTitle";
constexpr const char* kWarEffortMoneyKey = "war.effort.money";
constexpr const char* kWarEffortUpkeepKey = "war.effort.upkeep";
constexpr const char* kWarEffortBudgetKey = "war.effort.budget";
constexpr const char* kWarEffortDaysKey = "war.effort.days";
constexpr const char* kWarEffortConfirmKey = "war.effort.confirm";
constexpr const char* kWarEffortEntriesKey = "war.effort.entries";
constexpr const char* kWarEffortEnemiesKey = "war.effort.enemies";

// The objectives screens: the window's title and the HUD button's tooltip, the tracker's dialog text, the
// completed window's title and confirm caption, and a positive reward's form ({0}: the amount).
constexpr const char* kObjectivesTitleKey = "objectives.title";
constexpr const char* kObjectivesTrackerText = "objectives.tracker";
constexpr const char* kObjectivesStandingsText = "objectives.standings";
constexpr const char* kObjectiveCompletedTitleKey = "objectives.completed.title";
constexpr const char* kObjectiveCompletedConfirmKey = "objectives.completed.confirm";
constexpr const char* kObjectiveRewardPlusPattern = "+{0}";
// The program screens: the task-completed window's title and close caption, the task's reward and drop
// penalty forms ({0}: the amount), the waiting text, the programs window's title, the locked title, the
// countdown of a stopped program ({0}: days, {1}: the unit's text), the progress form ({0}: the percent),
// the action button's two tooltips, the category page's caption, and the logged format failure ({0}: the
// task's key, {1}: the last argument's index) with one line per argument ({0}: index, {1}: value).
constexpr const char* kTaskCompletedTitleKey = "program.task.completed";
constexpr const char* kTaskCompletedCloseKey = "program.task.close";
constexpr const char* kTaskRewardPattern = "+{0}";
constexpr const char* kTaskPenaltyPattern = "-{0}";
constexpr const char* kTaskWaitingKey = "program.task.waiting";
constexpr const char* kProgramsTitleKey = "programs.title";
constexpr const char* kProgramLockedKey = "program.locked";
constexpr const char* kProgramCountdownPattern = "{0} {1}";
constexpr const char* kProgramCountdownUnitKey = "program.countdown.days";
constexpr const char* kProgramProgressPattern = "{0}%";
constexpr const char* kProgramStopKey = "program.stop";
constexpr const char* kProgramReactivateKey = "program.reactivate";
constexpr const char* kProgramsOpenKey = "programs.open";
constexpr const char* kTaskFormatFailed = "TaskView: the task \"{0}\" cannot fill its description up to argument {1}";
constexpr const char* kTaskFormatArgument = "TaskView: argument {0} is \"{1}\"";
// The content pack's six screen texts (stop title and text, reactivation title, its two parts around the
// cost, the shortfall line) and their question's form ({0} first part, {1} cost, {2} second part); the
// shortfall line's form ({0} its text, {1} what the player has, {2} the cost).
constexpr const char* kProgramStopTitleKey = "program.stop.title";
constexpr const char* kProgramStopTextKey = "program.stop.text";
constexpr const char* kProgramReactivateTitleKey = "program.reactivate.title";
constexpr const char* kProgramReactivateBeforeKey = "program.reactivate.before";
constexpr const char* kProgramReactivateAfterKey = "program.reactivate.after";
constexpr const char* kProgramShortfallKey = "program.reactivate.short";
constexpr const char* kProgramReactivatePattern = "{0} {1} {2}";
constexpr const char* kProgramShortfallPattern = "{0} {1}/{2}";
// The popup kinds of the program questions: stopping and reactivating.
constexpr int kProgramStopStyle = 52;
constexpr int kProgramReactivateStyle = 53;
// The drop question of a program's task.
constexpr int kProgramDropStyle = 29;
// The options row of the programs switch: its texts while off and on.
constexpr const char* kProgramsSwitchOffKey = "programs.switch.off";
constexpr const char* kProgramsSwitchOnKey = "programs.switch.on";

// The separatism window: its header's form ({0} the highest level's name), the conversion question's
// lines (the note on another civilisation, then the two costs: {0} caption, {1} amount) and captions.
constexpr const char* kSeparatismTitleKey = "separatism.window.title";
constexpr const char* kSeparatismHeaderKey = "separatism.window.header";
constexpr const char* kSeparatismCalmAllKey = "separatism.window.calmAll";
constexpr const char* kSeparatismCalmKey = "separatism.window.calm";
constexpr const char* kSeparatismConvertKey = "separatism.window.convert";
constexpr const char* kSeparatismMoneyCaptionKey = "separatism.cost.money";
constexpr const char* kSeparatismPointsCaptionKey = "separatism.cost.points";
constexpr const char* kSeparatismForeignPattern = "{0}\n";
constexpr const char* kSeparatismCostPattern = "{0}: {1}\n";
constexpr const char* kSeparatismSecondCostPattern = "{0}: {1}";
// The separatism manager's popup texts.
constexpr const char* kSeparatismConversionTitleKey = "separatism.conversion.title";
constexpr const char* kSeparatismForeignNoteKey = "separatism.conversion.foreign";
constexpr const char* kSeparatismCancelTitleKey = "separatism.conversion.cancel";

// The province tables' window: its title, its two tabs and its column headers.
constexpr const char* kProvinceTablesTitleKey = "province.tables.title";
constexpr const char* kProvinceTablesAllKey = "province.tables.all";
constexpr const char* kProvinceTablesOwnKey = "province.tables.own";
constexpr const char* kProvinceTablesNameKey = "province.tables.name";
constexpr const char* kProvinceTablesOwnerKey = "province.tables.owner";
constexpr const char* kProvinceTablesEconomyKey = "province.tables.economy";
constexpr const char* kProvinceTablesSecondKey = "province.tables.second";
constexpr const char* kProvinceTablesStabilityKey = "province.tables.stability";
constexpr const char* kProvinceTablesLevelKey = "province.tables.level";
constexpr const char* kProvinceTablesWeightKey = "province.tables.weight";
constexpr const char* kProvinceTablesRegionKey = "province.tables.region";

// The nation ranking's window: its title and its column headers.
constexpr const char* kNationRankingTitleKey = "nation.ranking.title";
constexpr const char* kNationDirectoryTitleKey = "nation.directory.title";
constexpr const char* kNationRankingNameKey = "nation.ranking.name";
constexpr const char* kNationRankingWarmongerKey = "nation.ranking.warmonger";
constexpr const char* kNationRankingStageKey = "nation.ranking.stage";
constexpr const char* kNationRankingPopulationKey = "nation.ranking.population";
constexpr const char* kNationRankingStockKey = "nation.ranking.stock";
constexpr const char* kNationRankingSpecialUnitsKey = "nation.ranking.special.units";
constexpr const char* kNationRankingEconomyKey = "nation.ranking.economy";
constexpr const char* kNationRankingProvincesKey = "nation.ranking.provinces";
constexpr const char* kNationRankingBalanceKey = "nation.ranking.balance";
constexpr const char* kNationRankingCultureKey = "nation.ranking.culture";

// The HUD icon strip's council and integration icons: a council notice's title, the election notice's
// title, the integration program's notice title ({0} the courted nation) and the integration picks'
// tooltip (the allowance, then the free slots).
constexpr const char* kCouncilNoticeIconKey = "hud.icon.councilNotice";
constexpr const char* kElectionIconKey = "hud.icon.election";
constexpr const char* kIntegrationPicksIconKey = "hud.icon.integrationPicks";
constexpr const char* kIntegrationNoticeIconKey = "hud.icon.integrationNotice";
// The construction icon: its tooltip's building in its province ({0} the building, {1} the province; the
// second form where the province's definition sets its marker flag) and the caption of the days left.
constexpr const char* kConstructionIconKey = "hud.icon.construction";
constexpr const char* kConstructionIconProvinceFormatKey = "hud.icon.construction.province";
constexpr const char* kConstructionIconMarkedProvinceFormatKey = "hud.icon.construction.markedProvince";
constexpr const char* kConstructionIconDaysKey = "hud.icon.construction.days";
// The bloc policy icon: its title ({0} the policy), the caption of the days left and the question whether
// to abandon the policy ({0} the policy).
constexpr const char* kBlocPolicyIconKey = "hud.icon.blocPolicy";
constexpr const char* kBlocPolicyIconDaysKey = "hud.icon.blocPolicy.days";
constexpr const char* kBlocPolicyIconCancelQuestionKey = "hud.icon.blocPolicy.cancel";
// The job slots icon: its title, and the fixed format of its label ({0} the free slots, {1} all slots).
constexpr const char* kJobSlotsIconKey = "hud.icon.jobSlots";
constexpr const char* kJobSlotsIconFormat = "{0}/{1}";
// A nation notice's icon: its title ({0} the nation) and the screen its tap opens for the player's own
// nation (the category menu's pacts page); the message icon's title.
constexpr const char* kNationNoticeIconKey = "hud.icon.nationNotice";
constexpr const char* kNationNoticeIconLink = "diplomacy.pacts";
constexpr const char* kMessageIconKey = "hud.icon.message";
// A registry order's icon: its title, the caption of its days left and the fixed format of that line ({0}
// the days, {1} the caption).
constexpr const char* kItemJobIconKey = "hud.icon.itemJob";
constexpr const char* kItemJobIconDaysKey = "hud.icon.itemJob.days";
constexpr const char* kItemJobIconDaysFormat = "{0} {1}";

// The nation customisation windows' buttons and the new nations' window's texts.
constexpr const char* kNationCustomiseRandomiseKey = "nation.customise.randomise";
constexpr const char* kNationCustomiseResetKey = "nation.customise.reset";
constexpr const char* kNationCustomiseApplyKey = "nation.customise.apply";
constexpr const char* kNewNationTitleKey = "nation.new.title";
constexpr const char* kNewNationSubtitleKey = "nation.new.subtitle";
// The bloc rename window's buttons.
constexpr const char* kBlocRenameConfirmKey = "bloc.rename.confirm";
constexpr const char* kBlocRenameResetKey = "bloc.rename.reset";
constexpr const char* kBlocBadgeNoBlocKey = "bloc.badge.none";

} // namespace Game::Keys
