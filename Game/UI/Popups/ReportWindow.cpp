/*
 * Fills a title and a body label from the object the window is bound to. Show stores that object
 * and refreshes at once; every refresh reads it again and keeps no copy of the texts.
 */
#include "Game/UI/Popups/ReportWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// None clears the label; the same text again changes nothing (the label keeps its mesh).
void WriteReportLine(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}
} // namespace

void ReportWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetReportWindow(this);
}

void ReportWindow::Show(scriptrt::ManagedObject* shown)
{
    report = shown;
    RefreshContent();
}

void ReportWindow::RefreshContent()
{
    scriptrt::String* title = nullptr;
    scriptrt::String* body = nullptr;
    // The report's runtime type picks the case. A null report matches neither cast, so title and
    // body stay null and both labels are cleared.
    if (auto* notification = dynamic_cast<Notification*>(report))
    {
        title = notification->GetTitle();
        // The title is a key for the text table unless the notification says it is finished text;
        // a null title is not looked up.
        if (title != nullptr && !notification->IsTitleText())
            title = TextTable::LookUp(title);
        body = notification->GetDetail();
    }
    else if (auto* object = dynamic_cast<VantoEngine::Object*>(report); VantoEngine::IsAlive(object))
        title = object->get_name();
    WriteReportLine(titleLabel, title);
    WriteReportLine(bodyLabel, body);
}

SCRIPTRT_CLASS(ReportWindow, "Game.dll", "Game", "ReportWindow", GameWindowBase)
{
    using Self = ReportWindow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("bodyLabel", &Self::bodyLabel);
    c.AddField("report", &Self::report);
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
