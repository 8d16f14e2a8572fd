// The circulation desk's MARC disk export (Disk, 1068, and the typed "DISK"):
// the catalogue records of the items in the loans list (in dispatch mode the
// dispatch list) go to a file on the transfer disk ("A:\", a folder of the
// library: win/TransferDisk.h) in the MARC format and locale the borrower's
// record names. The whole file is built first: a line that fails stops the
// export and nothing is written. At a self-circulation desk the same button
// is the Inquiry button (CirculateDlgCommands.cpp). UI thread only.
//
// Formats by the borrower's LXFORMAT:
//   "A"  QORMARC.DAT  format 0 (the system's own)  CR LF after each record
//   "O"  USMARC.DAT   format 2                     no line breaks
//   "M"  USMARC.001   format 3                     CR LF after each record
//   any other  UKMARC.DAT  format 1                no line breaks
#include "desk/CirculateDlg.h"

#include "desk/DeskBookingTexts.h"
#include "desk/DispatchPanel.h"
#include "desk/LoansPanel.h"

#include "LocaleTextFile.h"

#include "KelDlg/MARCRecord.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LMultipl.h"
#include "win/TransferDisk.h"

#include <cstdint>
#include <string>

namespace
{
struct SDiskFormat
{
    const char* pszFile;
    int nFormat;
    bool bLineBreaks;
};

SDiskFormat FormatOf(const CText& strLetter)
{
    if (strLetter == "A")
        return {"QORMARC.DAT", CMARCRecord::FORMAT_OWN, true};
    if (strLetter == "O")
        return {"USMARC.DAT", CMARCRecord::FORMAT_USMARC, false};
    if (strLetter == "M")
        return {"USMARC.001", CMARCRecord::FORMAT_USMARC_001, true};
    return {"UKMARC.DAT", CMARCRecord::FORMAT_UKMARC, false};
}

[[noreturn]] void ThrowNoCopy()
{
    throw CQorException(4, CText(IDS_DISK_NO_COPY, true).c_str(), CText(IDS_DISK_MARC_FAILED, true).c_str());
}

} // namespace

void CCirculateDlg::ShowDiskButton(bool bOffer)
{
    if (m_bSelfCirculation)
        return;
    bool bShow = false;
    if (bOffer && m_nBorrowerState == 7)
    {
        if (m_pBorrower->GetString("BARCODE") != m_sBorrower.AllTrim())
            (void)m_pBorrower->Seek(m_pBorrower->Key(m_sBorrower.c_str()));
        bShow = m_pBorrower->RecNo() >= 0 && m_pBorrower->GetBool("LXDISK");
    }
    m_btnDisk.EnableWindow(bShow ? TRUE : FALSE);
    m_btnDisk.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

void CCirculateDlg::WriteLoansToDisk()
{
    if (m_bSelfCirculation)
    {
        RunInquiry();
        return;
    }
    BeforeCommand();
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    if ((m_nMode != MODE_LOANS && m_nMode != MODE_DISPATCH) || m_nBorrowerState == 0)
        return;
    CListBox* pList = nullptr;
    if (m_nMode == MODE_LOANS && m_pLoansPanel && m_pLoansPanel->IsOpen())
        pList = &m_pLoansPanel->m_lbLoans;
    else if (m_nMode == MODE_DISPATCH && m_pDispatchPanel && m_pDispatchPanel->IsOpen())
        pList = &m_pDispatchPanel->m_lbDispatched;
    if (!pList)
        return;

    const CWaitScope wait(*this);
    try
    {
        if (m_pBorrower->GetString("BARCODE") != m_sBorrower.AllTrim())
            (void)m_pBorrower->Seek(m_pBorrower->Key(m_sBorrower.c_str()));
        if (m_pBorrower->RecNo() < 0 || !m_pBorrower->GetBool("LXDISK"))
            throw CQorException(4, CText(IDS_DISK_NOT_ENABLED, true).c_str(),
                                CText(IDS_DISK_NOT_ENABLED_CAPTION, true).c_str());
        const SDiskFormat format = FormatOf(m_pBorrower->GetString("LXFORMAT"));
        const auto nLocale = static_cast<std::uint32_t>(m_pBorrower->GetLong("LXLOCALE"));

        std::string strOutput;
        for (int i = 0; i < pList->GetCount(); ++i)
        {
            CText strLine;
            pList->GetText(i, strLine);
            const std::string& s = strLine.str();
            const CText strBarcode = CText(s.substr(0, s.find('\t'))).AllTrim();
            if (strBarcode.IsEmpty() || !m_pCopy->Seek(m_pCopy->Key(strBarcode.c_str())))
                ThrowNoCopy();
            const CText strBrlk = m_pCopy->GetString("BRLK", 0);
            CMARCRecord record(strBrlk.c_str(), format.nFormat);
            if (!record.FromResource(true, m_pCopy->GetString("BARCODE").c_str()))
                throw CQorException(4, CText(IDS_DISK_MARC_NOT_MADE, true).c_str(),
                                    CText(IDS_DISK_MARC_FAILED, true).c_str());
            record.RetrieveTamselData();
            record.RemoveBlanks();
            strOutput += record.GetDisplay().str();
            if (format.bLineBreaks)
                strOutput += "\r\n";

            // The titles this one owns follow it.
            CMulOwner parts;
            parts.MustUse(0, 1);
            const CText strKey = parts.Key(strBrlk.c_str());
            for (int bFound = parts.Seek(strKey.c_str()); bFound && parts.GetString("OWNER", 0) == strBrlk;
                 bFound = parts.Skip())
            {
                CMARCRecord part(parts.GetString("OWNED").c_str(), format.nFormat);
                (void)part.FromResource(false, nullptr);
                part.RetrieveTamselData();
                part.RemoveBlanks();
                const CText strPart = part.GetDisplay();
                if (strPart.IsEmpty())
                    continue;
                strOutput += strPart.str();
                if (format.bLineBreaks)
                    strOutput += "\r\n";
            }
        }
        if (strOutput.empty())
            return;

        (void)PrepareTransferDisk();
        CLocaleTextFile file((CText("A:\\") + format.pszFile).c_str(),
                             CLocaleTextFile::modeCreate | CLocaleTextFile::modeWrite | CLocaleTextFile::shareExclusive,
                             nLocale);
        file.WriteChars(strOutput.c_str(), static_cast<unsigned>(strOutput.size()));
        file.Close();
    }
    catch (CException* pError)
    {
        pError->ReportError();
        pError->Delete();
    }
    catch (const CException& error)
    {
        (void)error.ReportError();
    }
}
