// CCodePageMapDlg: the editor of code page map files (template 22401). A
// map file is a profile file: [NAME] DESCRIPTION names it, [MAP] holds one
// key per mapped single-byte code 32 to 255 (the 'from' code) with the 'to'
// code as its value, both plain decimals. The editor is closed (no map) or
// open; the mappings live in its list until Save writes them. Each list
// line keeps its two codes, so what is saved is what the line shows. UI
// thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

#include <string>
#include <vector>

class CCodePageMapDlg : public CQorDlg
{
public:
    CCodePageMapDlg(CWnd* pParent, CPermission* pPermission);
    ~CCodePageMapDlg() override;

    bool IsMapOpen() const { return m_bOpen; }
    const std::string& GetPath() const { return m_strPath; }

    // The commands.
    void OnNew();
    void OnOpen();
    void OnSave();
    void OnDelete();
    void OnCancelMap();
    void OnAdd();
    void OnRemove();
    void OnOpenSource();
    void OnCopySelection();
    void OnCopyCharacter();

    // One mapping of a map file: the two codes and their texts as written.
    struct SMapping
    {
        unsigned char cFrom;
        unsigned char cTo;
        std::string strFrom;
        std::string strTo;
    };
    // The valid mappings of a map file's MAP section, in file order: both
    // codes plain decimals from 32 to 255, each 'from' code once (its first).
    static std::vector<SMapping> ReadMappings(const std::string& strPath);

    // The codes of a list line: from in the high byte, to in the low one.
    static unsigned LineCodes(unsigned char cFrom, unsigned char cTo) { return (cFrom << 8) | cTo; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnCancel() override;

private:
    void Close();
    void EnterOpen();
    void LoadMappings();
    void AddLine(unsigned char cFrom, const std::string& strFrom, unsigned char cTo, const std::string& strTo);
    bool IsCyclic();
    void OnFromCodeChange();
    void OnSourceFocus();
    void OnGridFocus();

    std::string m_strPath;
    bool m_bOpen = false;
    bool m_bAdding = false;  // the from code is exchanged and checked only by Add
    int m_nFromCode = 0;
    bool m_bPadding = false; // the from code is being padded

    CEdit m_cDescription;
    CEdit m_cSource;
    CEdit m_cFromCode;
    CEdit m_cFromChar;
    CEdit m_cToChar;
    CListBox m_cList;
    CListBox m_cGrid;
};
