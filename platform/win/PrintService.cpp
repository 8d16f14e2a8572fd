// The program's printer service: the system's printers through Qt (CUPS),
// the PDF printer, the print setup dialog on the UI thread, and the
// program's settings file (kel.ini in the library home) for profile strings.
#include "win/PrintService.h"

#include "win/Path.h"
#include "win/User.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

#include <atomic>

namespace
{
constexpr const char* kSettingsFile = "kel.ini";
constexpr const char* kDefaultPrintFolder = "PRINTOUT";

QString SettingsPath()
{
    // Worked out at each call, so it follows the library home as it is at that moment.
    return QDir(QString::fromStdString(CPath::GetHome())).filePath(kSettingsFile);
}

class CProgramPrinterService : public IPrinterService
{
public:
    // Succeeds with or without a system printer; the caller's settings are reset first, so nothing
    // of their former content survives.
    bool GetDefaultPrinter(CPrinterSettings& settings) override
    {
        settings = CPrinterSettings();
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
        {
            // No system printer: the PDF printer stands in, so a library
            // without a printer still prints.
            settings.bPdf = true;
            return true;
        }
        settings.strPrinter = info.printerName().toStdString();
        return true;
    }

    // Works on a copy and writes it back to settings only after OK, so a cancelled dialog leaves
    // the caller's values as they were. RunModal is given two ways to an answer, a scripted one
    // and the real dialog, and both report through bChosen and chosen.
    bool PrintSetup(CPrinterSettings& settings, const CPrintSetupOptions& options) override
    {
        // Widgets need a full QApplication; with none, or with a core or GUI-only one, the cast
        // gives null and settings stay untouched.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return false;
        bool bChosen = false;
        CPrinterSettings chosen = settings;
        // A PDF proposed is a new file of the print folder, which is made
        // first: the dialog refuses a file in a folder that does not exist.
        std::string strProposed;
        if (settings.bPdf)
        {
            strProposed = settings.strFile.empty()
                              ? NewPdfFilePath(PrintFolder().toStdString(), options.strDocument.c_str())
                              : settings.strFile;
            chosen.strFile = strProposed;
        }
        CModalRequest request;
        request.strCaption = "Print Setup";
        // Scripted, OK takes what the dialog proposes.
        request.fnScripted = [&](const std::function<INT_PTR(CWnd*)>& fnHandler) -> INT_PTR {
            // The handler gets no window to work on. On IDOK the copy stands as prepared above:
            // the caller's settings, with the proposed file filled in for a PDF.
            const INT_PTR nResult = fnHandler(nullptr);
            bChosen = nResult == IDOK;
            return nResult;
        };
        request.fnShow = [&]() -> INT_PTR {
            QPrinter printer(QPrinter::HighResolution);
            printer.setDocName(QString::fromStdString(options.strDocument));
            if (settings.bPdf)
            {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(strProposed));
            }
            else if (!settings.strPrinter.empty())
                printer.setPrinterName(QString::fromStdString(settings.strPrinter));
            // At least one copy is asked for: a count of 0 or -3 becomes 1.
            printer.setCopyCount(std::max(1, settings.nCopies));
            QPrintDialog dialog(&printer, QApplication::activeWindow());
            // Selection, page range and current page are switched off because only the printer or
            // file and the number of copies are read back below; a range picked here would be
            // lost.
            dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
            dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
            // Printing to a file is how a library without a printer prints.
            dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
            dialog.setLayoutDirection(options.bRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
            dialog.activateWindow();
            dialog.raise();
            if (dialog.exec() != QDialog::Accepted)
                return IDCANCEL;
            // Starts afresh so that a change of target leaves nothing behind: going from PDF to a
            // printer must not keep bPdf or the proposed file. The paper source and PDF margin are
            // not read from the dialog, so they are carried over from the caller's settings.
            chosen = CPrinterSettings();
            if (printer.outputFormat() == QPrinter::PdfFormat)
            {
                chosen.bPdf = true;
                chosen.strFile = printer.outputFileName().toStdString();
            }
            else
                chosen.strPrinter = printer.printerName().toStdString();
            chosen.nCopies = printer.copyCount();
            chosen.nPaperSource = settings.nPaperSource;
            chosen.nPdfMargin = settings.nPdfMargin;
            bChosen = true;
            return IDOK;
        };
        // Both callbacks refer to locals of this method, and bChosen is read straight afterwards,
        // so the request has to be finished when RunModal returns.
        RunModal(request);
        if (bChosen)
            settings = chosen;
        return bChosen;
    }

    std::unique_ptr<CPageSurface> CreateDC(const CPrinterSettings& settings) override
    {
        if (settings.bPdf)
        {
            std::string strFolder = PrintFolder().toStdString();
            return CreatePdfSurface(settings.strFile.c_str(), strFolder.c_str(), 600, settings.nPdfMargin,
                                    settings.nCopies);
        }
        return CreatePrinterSurface(settings);
    }

    CText GetProfileString(const char* pszSection, const char* pszKey) override
    {
        QSettings ini(SettingsPath(), QSettings::IniFormat);
        // QSettings addresses an INI entry as section/key: "print" and "pdffolder" read the
        // pdffolder line under [print]. A missing entry gives an empty text, the same as an entry
        // left blank.
        QString strKey = QString::fromUtf8(pszSection) + "/" + QString::fromUtf8(pszKey);
        return CText(ini.value(strKey).toString().toStdString());
    }

    CText GetMainWindowFontFace() override
    {
        // The application font exists only with a GUI application; without one the face name is
        // empty.
        if (!QCoreApplication::instance() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return CText();
        return CText(QGuiApplication::font().family().toStdString());
    }

private:
    QString PrintFolder()
    {
        QString strFolder = QString::fromUtf8(GetProfileString("print", "pdffolder").c_str());
        if (strFolder.isEmpty())
            return QDir(QString::fromStdString(CPath::GetHome())).filePath(kDefaultPrintFolder);
        // A relative folder is taken from the library home and an absolute one is kept: with the
        // home /srv/lib, "out" gives /srv/lib/out, while /var/pdf stays as it is.
        return QDir(QString::fromStdString(CPath::GetHome())).absoluteFilePath(strFolder);
    }
};

CProgramPrinterService& ProgramService()
{
    // Built at the first call and kept until the program ends, so references to it stay good
    // throughout.
    static CProgramPrinterService s_service;
    return s_service;
}

// Null means that the program's own service is in use. The pointer is not owned: whoever sets a
// service keeps it alive while it is set.
std::atomic<IPrinterService*> s_pService{nullptr};
} // namespace

IPrinterService& GetPrinterService()
{
    // Loaded once, so the test and the use see the same pointer even if another thread swaps the
    // service in between.
    IPrinterService* p = s_pService.load();
    return p ? *p : ProgramService();
}

IPrinterService* SetPrinterService(IPrinterService* pService)
{
    // Hands back the service set before, or null if it was the program's own; passing that result
    // in again restores the former state.
    return s_pService.exchange(pService);
}
