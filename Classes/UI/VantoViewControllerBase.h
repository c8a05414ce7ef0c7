#pragma once

#include "Shims/OS/Views.h"

class VantoAppController;

// The root view controllers of the game view. They tell the platform which orientations and status
// bar the game wants, announce appearance and layout by notification and turn the platform's
// rotation callbacks into calls on the application controller and the keyboard. Which rotation
// callbacks are handled depends on the system version: the size transition from 8.0 on, the
// will/did-rotate pair before.
class VantoViewControllerBase : public osshim::ViewController
{
public:
    explicit VantoViewControllerBase(VantoAppController& app) : m_App(app) {}

    bool ShouldAutorotate() const override { return true; }
    bool PrefersHomeIndicatorAutoHidden() const { return true; }
    // "UIStatusBarHidden"; hidden when the key is absent. Read once and kept.
    bool PrefersStatusBarHidden() const;
    // 1 (light content) for the two black "UIStatusBarStyle" values, else 0. Read once and kept.
    int PreferredStatusBarStyle() const;

    void ViewDidLayoutSubviews() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int previous) override;
    void ViewWillTransitionToSize(osshim::Size size, osshim::TransitionCoordinator* coordinator) override;

    // Forgets the kept status-bar values (tests change the property list).
    static void ResetStatusBarCache();

protected:
    VantoAppController& m_App;
};

// Supported orientations from the engine's allowed-autorotation mask; only while the engine
// auto-rotates (any other use is reported).
class VantoDefaultViewController final : public VantoViewControllerBase
{
public:
    using VantoViewControllerBase::VantoViewControllerBase;
    int SupportedInterfaceOrientations() override;
};

// A controller fixed to one orientation; it tells the application controller when it appears.
class VantoFixedOrientationViewController : public VantoViewControllerBase
{
public:
    VantoFixedOrientationViewController(VantoAppController& app, int orientation)
        : VantoViewControllerBase(app), m_Orientation(orientation)
    {
    }
    int SupportedInterfaceOrientations() override { return 1 << m_Orientation; }
    void ViewWillAppear(bool animated) override;
    int GetFixedOrientation() const { return m_Orientation; }

private:
    int m_Orientation;
};

class VantoPortraitOnlyViewController final : public VantoFixedOrientationViewController
{
public:
    explicit VantoPortraitOnlyViewController(VantoAppController& app) : VantoFixedOrientationViewController(app, 1) {}
};

class VantoPortraitUpsideDownOnlyViewController final : public VantoFixedOrientationViewController
{
public:
    explicit VantoPortraitUpsideDownOnlyViewController(VantoAppController& app)
        : VantoFixedOrientationViewController(app, 2)
    {
    }
};

class VantoLandscapeRightOnlyViewController final : public VantoFixedOrientationViewController
{
public:
    explicit VantoLandscapeRightOnlyViewController(VantoAppController& app)
        : VantoFixedOrientationViewController(app, 3)
    {
    }
};

class VantoLandscapeLeftOnlyViewController final : public VantoFixedOrientationViewController
{
public:
    explicit VantoLandscapeLeftOnlyViewController(VantoAppController& app) : VantoFixedOrientationViewController(app, 4)
    {
    }
};
