#pragma once

// The screen and cursor state the player runtime changes when the application pauses or quits.
// The shell registers its platform's screen manager; none is registered in a build without a shell.
class ScreenManager
{
public:
    virtual ~ScreenManager() = default;
    virtual void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    // Withdrawing the permission also unlocks the cursor where the platform can lock it.
    virtual void SetAllowCursorLock(bool allow) { m_AllowCursorLock = allow; }
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The screen in pixels; touches and the simulated pointer are measured against it.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetScreenSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }

private:
    bool m_CursorInsideWindow = true;
    bool m_AllowCursorLock = true;
    int m_Width = 0;
    int m_Height = 0;
};

// Null until the shell registers one. The shell owns it.
ScreenManager* GetScreenManagerPtr();
void SetScreenManager(ScreenManager* screenManager);
