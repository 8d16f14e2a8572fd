// The file chooser; see FileDialog.h.
#include "win/FileDialog.h"

#include "win/User.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

namespace
{
// "a|b|c|d||" -> {(a, b), (c, d)}; a description without a pattern is dropped.
std::vector<std::pair<CText, CText>> SplitFilter(const char* pszFilter)
{
    // The parts are gathered first and paired afterwards. A null filter is read as an empty text
    // and gives no pairs, so the chooser is shown without name filters.
    std::vector<std::pair<CText, CText>> vecPairs;
    std::vector<std::string> vecParts;
    std::string strPart;
    for (const char* p = pszFilter ? pszFilter : ""; *p; ++p)
    {
        if (*p == '|')
        {
            vecParts.push_back(strPart);
            strPart.clear();
        }
        else
            strPart += *p;
    }
    // A filter that lacks its closing bars still yields its last part.
    if (!strPart.empty())
        vecParts.push_back(strPart);
    // Parts are taken two at a time. "a|b||" gives a, b and one empty part: index 0 makes the pair
    // (a, b), and index 2 has no partner and is passed over.
    for (std::size_t i = 0; i + 1 < vecParts.size(); i += 2)
        if (!vecParts[i].empty() || !vecParts[i + 1].empty())
            vecPairs.emplace_back(CText(vecParts[i].c_str()), CText(vecParts[i + 1].c_str()));
    return vecPairs;
}
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* pszDefExt, const char* pszFileName, DWORD dwFlags,
                         const char* pszFilter, CWnd* pParentWnd)
    : m_bOpen(bOpenFileDialog != FALSE),
      m_strDefExt(pszDefExt ? pszDefExt : ""),
      m_strInitial(pszFileName ? pszFileName : ""),
      m_dwFlags(dwFlags),
      m_vecFilters(SplitFilter(pszFilter)),
      m_pParent(pParentWnd)
{
}

CFileDialog::~CFileDialog() = default;

CText CFileDialog::GetFileName() const
{
    const std::string& s = m_strPath.str();
    // Either separator ends the folder part, so a scripted path written with backslashes works
    // too.
    const std::size_t n = s.find_last_of("/\\");
    return CText(n == std::string::npos ? s.c_str() : s.substr(n + 1).c_str());
}

CText CFileDialog::GetFileExt() const
{
    // Searching the bare name keeps a dot in a folder's name out of the answer. Only the last dot
    // counts: "a.tar.gz" gives "gz", and a name without a dot gives an empty text.
    const std::string s = GetFileName().str();
    const std::size_t n = s.rfind('.');
    return CText(n == std::string::npos ? "" : s.substr(n + 1).c_str());
}

INT_PTR CFileDialog::DoModal()
{
    // Forgets the path of an earlier run, so that a cancel leaves none behind.
    m_strPath = CText();
    CModalRequest request;
    request.pDialog = this;
    request.nIDTemplate = m_bOpen ? IDD_FILE_OPEN : IDD_FILE_SAVE;
    request.strCaption = m_bOpen ? "Open" : "Save As";
    request.fnShow = [this] { return ShowNative(); };
    request.fnScripted = [this](const std::function<INT_PTR(CWnd*)>& fnHandler) {
        // A handler may set a path and still answer something other than IDOK; the path is then
        // dropped, as after a cancel in the real chooser.
        const INT_PTR nResult = fnHandler(this);
        if (nResult != IDOK)
            m_strPath = CText();
        return nResult;
    };
    return ::RunModal(request);
}

INT_PTR CFileDialog::ShowNative()
{
    // Widgets need a QApplication. Under a plain QCoreApplication, or with no application object,
    // the answer is a cancel.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;
    QStringList filters;
    for (const auto& [strDescription, strPattern] : m_vecFilters)
    {
        QString strPatterns = QString::fromUtf8(strPattern.c_str());
        // Qt separates patterns with blanks: the pair ("Data", "*.a;*.b") becomes "Data (*.a
        // *.b)".
        strPatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QString::fromUtf8(strDescription.c_str()).trimmed() + QStringLiteral(" (") + strPatterns +
                       QStringLiteral(")");
    }
    QWidget* pParent = m_pParent ? static_cast<QWidget*>(m_pParent->GetNativeWidget()) : nullptr;
    QFileDialog dialog(pParent);
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!m_strTitle.IsEmpty())
        dialog.setWindowTitle(QString::fromUtf8(m_strTitle.c_str()));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!m_strDefExt.IsEmpty())
        dialog.setDefaultSuffix(QString::fromUtf8(m_strDefExt.c_str()));
    if (!m_strInitialDir.IsEmpty())
        dialog.setDirectory(QString::fromUtf8(m_strInitialDir.c_str()));
    if (m_bRightToLeft)
        dialog.setLayoutDirection(Qt::RightToLeft);
    // exec shows, raises and activates the chooser.
    if (m_bTopmost)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // This follows setDirectory so that a bare proposed name is taken in the folder chosen above.
    if (!m_strInitial.IsEmpty())
        dialog.selectFile(QString::fromUtf8(m_strInitial.c_str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    m_strPath = CText(dialog.selectedFiles().first().toUtf8().constData());
    return IDOK;
}
