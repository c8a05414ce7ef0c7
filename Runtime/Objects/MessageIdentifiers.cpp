/*
 * Defines the engine's messages as global objects that link themselves into the process-wide list.
 * The constructors run during static initialisation, in the order written here, and append to the
 * list that MessageHandler::Initialize later numbers. The arguments give the name, the persistent
 * type of the data that travels along, the option bits and, where the scripting side uses another
 * class for the data, that class's name. The type named here must agree with the data a sender
 * passes.
 */
#include "Runtime/Objects/MessageIdentifiers.h"

#include "Runtime/Objects/MessageParameterTypes.h"

namespace
{
// Persistent class identifiers of the engine classes that travel as message data.
constexpr int32_t kGameObjectTypeID = 1;
// Nothing in this unit checks these numbers against the type registry, so a class whose persistent
// identifier changes needs the same change here.
constexpr int32_t kComponentTypeID = 2;
constexpr int32_t kMeshTypeID = 43;
constexpr int32_t kCollider2DTypeID = 53;
constexpr int32_t kColliderTypeID = 56;
// The 2D joint class is not part of this program: its messages name a placeholder type.
constexpr int32_t kJoint2DTypeID = 229;
} // namespace

// The constructor keeps the name pointer and makes no copy. A string literal lives as long as the
// program, as a statically linked identifier needs.
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", kColliderTypeID, kMessageSendToScripts);
MessageIdentifier kOnTriggerExit("OnTriggerExit", kColliderTypeID, kMessageSendToScripts);
MessageIdentifier kOnTriggerStay("OnTriggerStay", kColliderTypeID, kMessageSendToScripts);
// A collision is not an engine class, so its data is named by a pseudo type (100004), where the
// trigger messages above name the collider class itself (56).
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", kCollisionMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnCollisionExit("OnCollisionExit", kCollisionMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnCollisionStay("OnCollisionStay", kCollisionMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnCollisionEnter2D("OnCollisionEnter2D", kCollision2DMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnCollisionExit2D("OnCollisionExit2D", kCollision2DMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnCollisionStay2D("OnCollisionStay2D", kCollision2DMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnTriggerEnter2D("OnTriggerEnter2D", kCollider2DTypeID, kMessageSendToScripts);
MessageIdentifier kOnTriggerExit2D("OnTriggerExit2D", kCollider2DTypeID, kMessageSendToScripts);
MessageIdentifier kOnTriggerStay2D("OnTriggerStay2D", kCollider2DTypeID, kMessageSendToScripts);
MessageIdentifier kOnJointBreak2D("OnJointBreak2D", kJoint2DTypeID, kMessageSendToScripts);
MessageIdentifier kOnJointBreak("OnJointBreak", kFloatMessageParameterTypeID, kMessageSendToScripts);
// Options of 0 leave out kMessageSendToScripts: native handlers receive the message, and scripted
// behaviours are not offered it through their generic handler.
MessageIdentifier kOnTransformChanged("OnTransformChanged", kIntMessageParameterTypeID, 0);
MessageIdentifier kOnBeforeTransformParentChanged("OnBeforeTransformParentChanged", kNoMessageParameterType,
                                                  kMessageSendToScripts);
// The type and the options are both int32_t, so swapped arguments would compile. Here -1 and 1
// would become parameter type 1, the game object class, and options -1, which has all bits set,
// kMessageNotNumbered among them.
MessageIdentifier kOnTransformParentChanged("OnTransformParentChanged", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnTransformChildrenChanged("OnTransformChildrenChanged", kNoMessageParameterType,
                                              kMessageSendToScripts);
MessageIdentifier kOnParticleCollision("OnParticleCollision", kGameObjectTypeID, kMessageSendToScripts);
MessageIdentifier kOnParticleTrigger("OnParticleTrigger", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", kNoMessageParameterType, 0);
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", kMeshTypeID, 0);
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", kNoMessageParameterType, 0);
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", kNoMessageParameterType, 0);
MessageIdentifier kOnLayersChanged("OnLayersChanged", kNoMessageParameterType, 0);
// The constructor appends this one to the list like the others. A walk over the list therefore
// meets it with messageID -1, and code that uses the ID as an index has to test the option bit or
// the ID first.
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", kNoMessageParameterType, kMessageNotNumbered);
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", kComponentTypeID, 0);
MessageIdentifier kOnDidRemoveComponent("OnDidRemoveComponent", kComponentTypeID, 0);
MessageIdentifier kOnBecameVisible("OnBecameVisible", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", kNoMessageParameterType, kMessageSendToScripts);
// The bits combine to 1 | 4 = 5: scripts receive the message, but a disabled behaviour is passed
// over.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kNoMessageParameterType,
                                      kMessageSendToScripts | kMessageDontSendToDisabled);
MessageIdentifier kOnPreCull("OnPreCull", kNoMessageParameterType, kMessageSendToScripts | kMessageDontSendToDisabled);
MessageIdentifier kOnPostRender("OnPostRender", kNoMessageParameterType,
                                kMessageSendToScripts | kMessageDontSendToDisabled);
MessageIdentifier kOnPreRender("OnPreRender", kNoMessageParameterType,
                               kMessageSendToScripts | kMessageDontSendToDisabled);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", kNovaObjectMessageParameterTypeID,
                                           kMessageSendToScripts);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", kNoMessageParameterType,
                                  kMessageSendToScripts | kMessageDontSendToDisabled);
// Differs from OnAnimatorMove in data and audience: this one passes root motion data to native
// handlers, that one passes nothing and also reaches enabled scripts.
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", kRootMotionDataMessageParameterTypeID, 0);
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", kIntMessageParameterTypeID,
                                kMessageSendToScripts | kMessageDontSendToDisabled);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", kNoMessageParameterType, 0);
// The data is a native int, but the script method takes the class named in the last argument.
// Leaving that argument out would store null, which says that the scripting class matches the
// native type.
MessageIdentifier kOnServerInitialized("OnServerInitialized", kIntMessageParameterTypeID, kMessageSendToScripts,
                                       "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", kIntMessageParameterTypeID, kMessageSendToScripts,
                                     "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", kIntMessageParameterTypeID, kMessageSendToScripts,
                                        "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", kIntMessageParameterTypeID,
                                            kMessageSendToScripts, "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", kIntMessageParameterTypeID, kMessageSendToScripts,
                                     "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kIntMessageParameterTypeID,
                                                   kMessageSendToScripts, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kIntMessageParameterTypeID,
                                                  kMessageSendToScripts, "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", kIntMessageParameterTypeID, kMessageSendToScripts,
                                       "MasterServerEvent");
// No class name follows, so scriptParameterClassName stays null and the script method takes a
// plain int.
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", kIntMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnApplicationPause("OnApplicationPause", kBoolMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", kBoolMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", kIntMessageParameterTypeID, kMessageSendToScripts,
                                    "TerrainChangedFlags");
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController", kNoMessageParameterType, 0);
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion", kNoMessageParameterType, 0);
MessageIdentifier kOnDidDeleteMotion("OnDidDeleteMotion", kNoMessageParameterType, 0);
// Sets bit 4 without bit 1, so a test of the options has to mask the single bit it needs;
// comparing the whole value with 5 would miss this case.
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", kVector3fMessageParameterTypeID,
                                       kMessageDontSendToDisabled);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar", kNoMessageParameterType, 0);
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnDidModifyAudioMixer("OnDidModifyAudioMixer", kNoMessageParameterType, 0);
MessageIdentifier kOnChangeAudioMixerFloat("OnChangeAudioMixerFloat", kAudioMixerLiveUpdateFloatMessageParameterTypeID,
                                           0);
// The mute, solo and two bypass messages share one bool pseudo type (100009). A receiver can tell
// them apart only by the message, not by the type of the data.
MessageIdentifier kOnChangeAudioMixerMute("OnChangeAudioMixerMute", kAudioMixerLiveUpdateBoolMessageParameterTypeID, 0);
MessageIdentifier kOnChangeAudioMixerSolo("OnChangeAudioMixerSolo", kAudioMixerLiveUpdateBoolMessageParameterTypeID, 0);
MessageIdentifier kOnChangeAudioMixerBypassGroupEffects("OnChangeAudioMixerBypassGroupEffects",
                                                        kAudioMixerLiveUpdateBoolMessageParameterTypeID, 0);
MessageIdentifier kOnChangeAudioMixerBypassSingleEffect("OnChangeAudioMixerBypassSingleEffect",
                                                        kAudioMixerLiveUpdateBoolMessageParameterTypeID, 0);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", kNoMessageParameterType,
                                                   kMessageSendToScripts);
MessageIdentifier kOnMovieEvent("OnMovieEvent", kIntMessageParameterTypeID, kMessageSendToScripts);
MessageIdentifier kOnCanvasGroupChanged("OnCanvasGroupChanged", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnCanvasHierarchyChanged("OnCanvasHierarchyChanged", kNoMessageParameterType, kMessageSendToScripts);
MessageIdentifier kOnSetPolygon2D("OnSetPolygon2D", kPolygon2DMessageParameterTypeID, 0);
// Last in this unit but not necessarily in the list: the order of static initialisation between
// units is unspecified, so identifiers defined elsewhere may be linked before or after this block.
MessageIdentifier kOnMeshFilterChanged("OnMeshFilterChanged", kNoMessageParameterType, 0);
