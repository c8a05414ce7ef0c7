#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/UI/VantoViewControllerBase.h"

// What the window shows between launch and the first engine frame: the launch-screen view when
// the application declares one for the device family, otherwise a launch image picked by family,
// screen size, scale, system version and orientation. On tablets and 736-point screens it follows
// the device's rotation; elsewhere it stays in one orientation. Main thread only.

// The facts the launch image's name is built from.
struct LaunchImageQuery
{
    bool tablet = false;
    bool systemAtLeast70 = true;
    bool rotates = false;
    int orientation = 1;
    bool allowsPortrait = true;  // either portrait orientation
    bool allowsLandscape = true; // either landscape orientation
    double screenWidth = 0.0;    // points
    double screenHeight = 0.0;
    double scale = 1.0;
};
// The image file's name without its "png" type, e.g. "LaunchImage-700-Portrait-568h@2x".
std::string LaunchImageFileName(const LaunchImageQuery& query);

class SplashScreen final : public osshim::View
{
public:
    using osshim::View::View;
    ~SplashScreen() override;

    void UpdateOrientation(int orientation);
    void LayoutSubviews() override;
    void FreeSubviews();
    static SplashScreen* Instance();

    // The launch image file shown ("" while none); the launch-screen view, when one was loaded.
    const std::string& GetImageName() const { return m_ImageName; }
    const osshim::View* GetXibView() const { return m_XibView.get(); }
    const osshim::ImageView* GetImageView() const { return m_ImageView.get(); }

private:
    std::unique_ptr<osshim::ImageView> m_ImageView;
    std::unique_ptr<osshim::View> m_XibView;
    std::string m_ImageName;
};

class SplashScreenController final : public VantoViewControllerBase
{
public:
    using VantoViewControllerBase::VantoViewControllerBase;

    void Create(osshim::Window& window);
    bool ShouldAutorotate() const override { return true; }
    int SupportedInterfaceOrientations() override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int previous) override;
    void ViewWillTransitionToSize(osshim::Size size, osshim::TransitionCoordinator* coordinator) override;
    static SplashScreenController* Instance();
};

// The process-wide splash facts, decided by Create.
struct SplashState
{
    bool allowsPortrait = false;
    bool allowsPortraitUpsideDown = false;
    bool allowsLandscapeRight = false;
    bool allowsLandscapeLeft = false;
    bool rotates = false;
    bool usesLaunchScreen = false;
    int fixedOrientation = 1;
};
const SplashState& GetSplashState();

void ShowSplashScreen(VantoAppController& app, osshim::Window& window);
void HideSplashScreen();

// A spinning indicator centred in a view: a ring of the style's size and colour turning once a second.
class ActivityIndicator final : public osshim::View
{
public:
    explicit ActivityIndicator(int style) : m_Style(style) {}
    void Show(osshim::View* parent);
    void LayoutSubviews() override;
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }
    int GetStyle() const { return m_Style; }
    double GetDiameter() const;
    // 0xRRGGBBAA.
    uint32_t GetColor() const;
    osshim::Rect center;

private:
    int m_Style;
    bool m_Animating = false;
};

// A negative style shows nothing; a second indicator is not made while one exists.
void ShowActivityIndicator(osshim::View* view, int style);
void HideActivityIndicator();
ActivityIndicator* GetActivityIndicator();
