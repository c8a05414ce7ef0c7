/*
 * Declares the project-wide settings object as a mostly public set of serialized fields, with a
 * thin layer of accessors that return the fields unconverted. A setter or loaded data can bring in
 * out-of-range values, which the transfer and CheckConsistency then repair. Callers reach the
 * object through the manager table, either with GetPlayerSettingsPtr and GetPlayerSettings or with
 * the free GetActiveColorSpace, which still answers when the table slot is empty. The member
 * initializers double as the defaults for data that lacks a field.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettingsSplashScreen.h"

// Which screen shapes the player accepts. Stored as "4:3", "5:4", "16:10", "16:9", "Others".
struct AspectRatios
{
    // The flags start out accepting, so settings that were never loaded refuse no shape.
    bool others = true;
    bool fourThree = true;
    bool fiveFour = true;
    bool sixteenTen = true;
    bool sixteenNine = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The project-wide record of the player's identity and platform options: manager 0 of the manager
// table. The fields of other target platforms are kept and written back unchanged.
class PlayerSettings final : public GlobalGameManager
{
public:
    using StackTraceTypes = std::vector<int32_t, stl_allocator<int32_t, kMemManager>>;
    using PreloadedAssets = std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemManager>>;
    // CheckConsistency brings m_StackTraceTypes to exactly this length: missing entries are filled
    // with 1 and surplus ones are cut, so {0, 2, 0} becomes {0, 2, 0, 1, 1, 1}.
    static constexpr size_t kStackTraceTypeCount = 6;

    explicit PlayerSettings(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;
    // Restores defaults but keeps companyName and the splash logos; cloudEnabled and
    // defaultScreenWidth, for example, do go back.
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass() {}

    // 0 gamma, 1 linear.
    int32_t GetColorSpace() const { return m_ActiveColorSpace; }
    int32_t GetActiveColorSpace() const { return m_ActiveColorSpace; }
    // Stores the value unchecked: -3 stays -3 until CheckConsistency turns it into 0.
    void SetActiveColorSpace(int32_t colorSpace) { m_ActiveColorSpace = colorSpace; }
    bool GetSubmitAnalytics() const { return submitAnalytics; }
    // Orientation 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left; any other
    // index reports "orientation out of range" and answers false.
    bool GetAutoRotationAllowed(int orientation) const;
    bool GetRunInBackground() const { return runInBackground; }
    void SetRunInBackground(bool value) { runInBackground = value; }
    // Hands out the member itself, so changes made through the reference take effect directly and
    // it is valid only as long as this object.
    PlayerSettingsSplashScreen& GetSplashScreen() { return m_SplashScreen; }
    const PlayerSettingsSplashScreen& GetSplashScreen() const { return m_SplashScreen; }

    // The "force-gfx-jobs" start-up option: "native", "legacy", "off" or anything else (on, mode kept).
    void ApplyGraphicsJobsOption(const char* value);

    GUID productGUID;
    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = 4;
    int32_t targetDevice = 2;
    bool useOnDemandResources = false;
    int32_t accelerometerFrequency = 60;
    EngineString companyName;
    EngineString productName;
    PPtr<Texture2DReference> defaultCursor;
    Vector2f cursorHotspot;
    PPtr<Texture2DReference> m_HolographicTrackingLossScreen;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    // Also filled from data that names it defaultWebScreenWidth.
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    // Data that still has the boolean singlePassStereoRendering is read into this field, true
    // giving 1.
    int32_t m_StereoRenderingPath = 0;
    // Holds 0 or 1 after CheckConsistency; a stored 5, for instance, ends as 1.
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    StackTraceTypes m_StackTraceTypes;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t tizenShowActivityIndicatorOnLoading = -1;
    int32_t iosAppInBackgroundBehavior = 0;
    int32_t displayResolutionDialog = 1;
    bool iosAllowHTTPDownload = true;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool disableDepthAndStencilBuffers = false;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    // Also filled from data stored under the name "Override IPod Music".
    bool muteOtherAudioSources = false;
    bool prepareIOSForRecording = false;
    bool submitAnalytics = true;
    bool usePlayerLog = true;
    bool bakeCollisionMeshes = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool m_ReservedByte = false;
    bool gpuSkinning = false;
    bool graphicsJobs = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    bool allowFullscreenSwitch = true;
    // ApplyGraphicsJobsOption sets 0 for "native" and 1 for "legacy"; other values leave it alone
    // and change only graphicsJobs.
    int32_t graphicsJobMode = 0;
    // A transfer turns 0 into 1, and does so in the object being written as well as in the one
    // being read.
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    int32_t d3d11FullscreenMode = 1;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    bool xboxEnablePIXSampling = false;
    bool n3dsDisableStereoscopicView = false;
    bool n3dsEnableSharedListOpt = true;
    bool n3dsEnableVSync = false;
    bool uiUse16BitDepthBuffer = false;
    bool ignoreAlphaClear = false;
    int32_t xboxOneResolution = 0;
    int32_t xboxOneNovaLoggingLevel = 0;
    int32_t xboxOneLoggingLevel = 1;
    int32_t videoMemoryForVertexBuffers = 0;
    int32_t psp2PowerMode = 0;
    bool psp2AcquireBGM = true;
    int32_t wiiUTVResolution = 0;
    int32_t wiiUGamePadMSAA = 1;
    bool wiiUSupportsNunchuk = false;
    bool wiiUSupportsClassicController = false;
    bool wiiUSupportsBalanceBoard = false;
    bool wiiUSupportsMotionPlus = false;
    bool wiiUSupportsProController = false;
    bool wiiUAllowScreenCapture = true;
    int32_t wiiUControllerCount = 0;
    AspectRatios m_SupportedAspectRatios;
    EngineString bundleIdentifier;
    EngineString bundleVersion;
    PreloadedAssets preloadedAssets;
    int32_t metroInputSource = 0;
    bool m_HolographicPauseOnTrackingLoss = true;
    bool xboxOneDisableKinectGpuReservation = false;
    bool protectGraphicsMemory = false;
    EngineString cloudProjectId;
    EngineString projectName;
    EngineString organizationId;
    bool cloudEnabled = false;

    VANTO_DECLARE_TRANSFERS;

private:
    // Private, so it is reached through GetSplashScreen. Its fields are stored inline between
    // cursorHotspot and m_HolographicTrackingLossScreen, not last as the declaration order
    // suggests.
    PlayerSettingsSplashScreen m_SplashScreen;
};

// Null before the global managers are loaded.
PlayerSettings* GetPlayerSettingsPtr();
// A reference cannot report a missing object, so callers that may run before the managers are
// loaded need the pointer form.
PlayerSettings& GetPlayerSettings();

// The colour space the player settings name; -1 when the manager table holds no player settings.
int32_t GetActiveColorSpace();
