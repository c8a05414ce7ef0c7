/*
 * Restores the splash defaults by whole-object assignment while carrying the logo list across.
 */
#include "Runtime/Settings/PlayerSettingsSplashScreen.h"

void PlayerSettingsSplashScreen::Reset()
{
    Logos logos = std::move(m_SplashScreenLogos);
    *this = PlayerSettingsSplashScreen();
    m_SplashScreenLogos = std::move(logos);
}
