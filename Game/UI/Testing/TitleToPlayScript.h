#pragma once

// The steps of an input script (`vanto --input-script`) that take the played sample from its title to a
// game in play, as a person takes them on a first launch: the language, New game, Play with the nation
// the map focuses, the start warning accepted, and the first day logged. Tests that look at the game's
// screens in the player write it to a file and add their own steps after it.

namespace Game::Testing
{
inline constexpr const char* kTitleToPlayScript =
    "wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/English 300\n"
    "tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/English\n"
    "wait-shown TitleCanvas/MainPanel/NewGame 100\n"
    "tap TitleCanvas/MainPanel/NewGame\n"
    "wait-shown MainCanvas(Clone)/NationChoiceWindow(Clone)/Root/Panel/Play 600\n"
    "wait-frames 10\n"
    "tap MainCanvas(Clone)/NationChoiceWindow(Clone)/Root/Panel/Play\n"
    "wait-shown MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First 100\n"
    "tap MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First\n"
    "wait-day 0 600\n";
} // namespace Game::Testing
