// The program's user service: real message boxes (QMessageBox) and modal
// dialogs on the UI thread, marshalled there from worker threads, which block
// until the answer. A sound is resolved through the path mapper (a name from
// the library's language folder) and handed to a player program, started
// detached and never waited for: the one KEL_SOUND_PLAYER names, else a usual
// one found on the PATH (pw-play, paplay, aplay).
#include "win/User_p.h"

#include "win/MessageQueue_p.h"
#include "win/Path.h"
#include "win/Wnd.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QWidget>
#include <QtDebug>

#include <atomic>
#include <cstdlib>

namespace
{
// The program that plays a sound file given as its one argument: the one
// KEL_SOUND_PLAYER names, else the first of the usual players on the PATH.
QString SoundPlayer()
{
    if (const char* pszPlayer = std::getenv("KEL_SOUND_PLAYER"); pszPlayer && *pszPlayer)
        return QString::fromLocal8Bit(pszPlayer);
    for (const char* pszName : {"pw-play", "paplay", "aplay"})
        if (const QString strFound = QStandardPaths::findExecutable(QString::fromLatin1(pszName)); !strFound.isEmpty())
            return strFound;
    return {};
}

int ShowMessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        qWarning("kel: message box without widgets: %s: %s", pszCaption ? pszCaption : "", pszText ? pszText : "");
        return usersvc::NeutralAnswer(nType);
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (nType & MB_ICONMASK)
    {
    case MB_ICONHAND:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONEXCLAMATION:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONASTERISK:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    struct CButton
    {
        QMessageBox::StandardButton qt;
        int nID;
    };
    std::vector<CButton> vecButtons;
    switch (nType & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        vecButtons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        vecButtons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        vecButtons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        vecButtons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        vecButtons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        vecButtons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const CButton& b : vecButtons)
        buttons |= b.qt;

    CWnd* pOwner = CWnd::FromHandle(hOwner);
    auto* pParent = static_cast<QWidget*>(pOwner ? pOwner->GetNativeWidget() : nullptr);
    // A null caption is "Error", as Win32 has it.
    QMessageBox box(icon, QString::fromUtf8(pszCaption ? pszCaption : "Error"), QString::fromUtf8(pszText ? pszText : ""), buttons, pParent);
    // Plain text: a message quotes what operators and records typed, which
    // must show as typed even when it looks like markup.
    box.setTextFormat(Qt::PlainText);
    size_t nDefault = (nType & MB_DEFMASK) >> 8;
    if (nDefault < vecButtons.size())
        box.setDefaultButton(vecButtons[nDefault].qt);
    int nAnswer = box.exec();
    for (const CButton& b : vecButtons)
        if (b.qt == nAnswer)
            return b.nID;
    return usersvc::NeutralAnswer(nType);
}

class CProgramUser : public IUserService
{
public:
    int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) override
    {
        return static_cast<int>(kelwin::CallOnUIThread([=] { return static_cast<LRESULT>(ShowMessageBox(hOwner, pszText, pszCaption, nType)); }));
    }

    void MessageBeep(UINT) override
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QApplication::beep(); }, Qt::QueuedConnection);
    }

    void PlaySound(const char* pszFile) override
    {
        if (!pszFile || !*pszFile)
            return; // nothing plays that could be stopped
        const std::string strPath = CPath::GetSoundPath(pszFile);
        if (strPath.empty() || !QFileInfo(QString::fromStdString(strPath)).isFile())
        {
            qInfo("kel: sound %s: no such file", pszFile);
            return;
        }
        const QString strPlayer = SoundPlayer();
        if (strPlayer.isEmpty())
        {
            qInfo("kel: sound %s: no player", strPath.c_str());
            return;
        }
        // Detached: the desk goes on at once and never waits for the end.
        if (!QProcess::startDetached(strPlayer, {QString::fromStdString(strPath)}))
            qInfo("kel: sound %s: %s does not start", strPath.c_str(), qPrintable(strPlayer));
    }

    INT_PTR RunModal(const CModalRequest& request) override
    {
        if (!request.fnShow)
            return IDCANCEL;
        return static_cast<INT_PTR>(kelwin::CallOnUIThread([&] { return static_cast<LRESULT>(request.fnShow()); }));
    }

    void Notify(const char* pszText, const char* pszCaption) override
    {
        const QString strText = QString::fromUtf8(pszText ? pszText : "");
        const QString strCaption = QString::fromUtf8(pszCaption ? pszCaption : "");
        qInfo("kel: %s", qPrintable(strText));
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Not modal and not activated: a desk scanning on keeps its focus.
        // Owned by the window in use, it goes with that window at the latest.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [strText, strCaption] {
                QWidget* pOwner = QApplication::activeWindow();
                for (QWidget* pWidget : QApplication::topLevelWidgets())
                    if (!pOwner && pWidget->isVisible() && !qobject_cast<QMessageBox*>(pWidget))
                        pOwner = pWidget;
                if (!pOwner)
                    return; // nobody to show it beside: the log line has it
                auto* pBox =
                    new QMessageBox(QMessageBox::Information, strCaption, strText, QMessageBox::Ok, pOwner);
                pBox->setAttribute(Qt::WA_DeleteOnClose);
                pBox->setAttribute(Qt::WA_ShowWithoutActivating);
                pBox->setWindowModality(Qt::NonModal);
                pBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
                pBox->show();
            },
            Qt::QueuedConnection);
    }
};

IUserService& ProgramUser()
{
    static CProgramUser user;
    return user;
}

// The program's own service from the moment this part of the platform
// is loaded.
const bool s_bProgramServiceGiven = (usersvc::SetProgramService(&ProgramUser), true);
} // namespace
