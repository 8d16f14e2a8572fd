/*
 * Process opens the views, deletes blank family codes, then walks the families and after them the
 * borrowers, reading through one set of views and writing through another. Both walks only queue a
 * borrower's new code in m_aPending; ApplyPending writes the queue once a walk has ended. It has
 * to run between the two passes, because BorrowerPass reads each borrower's code as now stored.
 * One CBatch is handed through both passes and ApplyPending, so a transaction may start in one and
 * end in another. Run turns the outcome into the component's result.
 */
#include "537Component.h"

#include "BorrFamCode.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"

#include <chrono>
#include <cstring>
#include <utility>

namespace
{
constexpr unsigned IDS_CAPTION = 53701;
constexpr unsigned IDS_CANCELLED = 53702;
constexpr unsigned IDS_CANCELLED_CAPTION = 53703;
constexpr unsigned IDS_UPDATING = 53704;
constexpr unsigned IDS_NO_LOG = 53705;
constexpr unsigned IDS_STOPPED = 53706;
constexpr unsigned IDS_REMOVE_BLANK = 53707;
constexpr unsigned IDS_FAMILY_UPDATE = 53708;
constexpr unsigned kPosition = 198;
constexpr std::chrono::milliseconds kBatchTime{50};

// The family fields a copy takes over.
constexpr const char* kCopiedFields[] = {"TITLE",    "STNUM",      "STNAME",   "ADDR1",      "ADDR2",
                                         "ADDR3",    "POSTCODE",   "PHONE",    "FWKPHONE",   "FGIVENNAME",
                                         "MWKPHONE", "MGIVENNAME", "CONTACT"};

bool Is(const char* psz, const char* pszName)
{
    return psz && std::strcmp(psz, pszName) == 0;
}

// Stops the run by a throw when a change log did not open, so no family or borrower is changed
// without one.
void RequireLog(const CLogFileScope& log)
{
    if (!log.IsOpen())
        throw CQorException(4, CText(IDS_NO_LOG, true), CText(IDS_CAPTION, true));
}

// Runs a callable when its scope is left, by return or by throw. It can't be copied, so the
// callable runs once; it must not throw, since an exception leaving a destructor ends the program.
template <typename TFn>
class CScopeExit
{
public:
    explicit CScopeExit(TFn fn) : m_fn(std::move(fn)) {}
    ~CScopeExit() { m_fn(); }
    CScopeExit(const CScopeExit&) = delete;
    CScopeExit& operator=(const CScopeExit&) = delete;

private:
    TFn m_fn;
};
} // namespace

// The engine transaction in hand: begun before a record's work, committed
// once it has run for about 50 ms, rolled back when the run fails.
class C537Component::CBatch
{
public:
    void Begin()
    {
        // Callers may call this before every record: while a transaction is open it changes
        // nothing, and the clock keeps its first start time.
        if (m_pTransaction)
            return;
        m_pTransaction = std::make_unique<CDBTransaction>("update the family codes");
        m_tStart = std::chrono::steady_clock::now();
    }
    // Commits when the batch has run long enough; true when it did.
    bool CommitWhenDue()
    {
        // The time is looked at only between records, so a batch may overrun. With checks at 20,
        // 45 and 63 ms after Begin, the third one commits.
        if (!m_pTransaction || std::chrono::steady_clock::now() - m_tStart < kBatchTime)
            return false;
        Commit();
        return true;
    }
    void Commit()
    {
        // With nothing open this does nothing, so Process can call it at the end without knowing
        // whether the last record already committed.
        if (!m_pTransaction)
            return;
        m_pTransaction->Commit();
        m_pTransaction.reset();
    }

private:
    std::unique_ptr<CDBTransaction> m_pTransaction;
    std::chrono::steady_clock::time_point m_tStart;
};

C537Component::C537Component(int nFlags)
    : CQorComponent("537", nFlags, false)
{
}

C537Component::~C537Component() = default;

void* C537Component::ConvertTo(const char* pszName)
{
    // The cast matters: the class has two bases, and a void* made from plain this need not point
    // at the ISTAProcess part.
    if (Is(pszName, "ISTAProcess"))
        return static_cast<ISTAProcess*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C537Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (Is(pszAlias, "ISTAProcess") && nIndex == 0 && nPart == 0)
        return CText(IDS_CAPTION, true);
    return CText();
}

unsigned C537Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    return Is(pszAlias, "ISTAProcess") && nIndex == 0 ? kPosition : 0xFFFFFFFF;
}

void C537Component::Default()
{
}

void C537Component::Run()
{
    CQorComponent::Run();
    bool bCompleted = true;
    const bool bRan = RunCatching([&] {
        // Thrown inside RunCatching, so a stop before any work counts as a failed run and not as
        // the partial result 2 set below.
        if (IsAborting())
            throw CQorException(4, CText(IDS_CANCELLED, true), CText(IDS_CANCELLED_CAPTION, true));
        if (m_pProgress)
            m_pProgress->SetCaption(CText(IDS_UPDATING, true), 0);
        bCompleted = Process();
    });
    // A failed run already has its own result and reason, which must not be overwritten here; 2 is
    // kept for a run that ended early without an error.
    if (bRan && !bCompleted)
    {
        m_bSucceeded = 2;
        SetReason(CText(IDS_STOPPED, true));
    }
}

void C537Component::Step()
{
    if (m_pProgress)
        m_pProgress->Step(1, 0);
}

bool C537Component::Process()
{
    // Every view goes, and the borrowers' order table is erased with its
    // view, however the run ends; the batch in hand and the change logs end
    // before them.
    CScopeExit closeViews([this] {
        m_aPending.clear();
        m_pBorrowerBarcode.reset();
        m_pBorrowerWrite.reset();
        m_pBorrowers.reset();
        m_pFamilyWrite.reset();
        m_pFamilies.reset();
    });
    m_pFamilies = std::make_unique<CLFamily>();
    m_pFamilies->MustUse(1, 1);
    // A second view of the same table: appends, deletes and GoTo on it leave the reading view's
    // place in its walk alone.
    m_pFamilyWrite = std::make_unique<CLFamily>();
    m_pFamilyWrite->MustUse(1, 1);
    m_pBorrowers = std::make_unique<CBorrFamCode>();
    m_pBorrowers->MustUse(0, 1);
    // Made before any code changes, so both passes walk the borrowers by the codes they had at the
    // start.
    m_pBorrowers->MakeOrder();
    m_pBorrowerWrite = std::make_unique<CLBorrow>();
    m_pBorrowerWrite->MustUse(1, 1);
    m_pBorrowerBarcode = std::make_unique<CBorrBarcode>();
    m_pBorrowerBarcode->MustUse(0, 1);

    RemoveBlankCodes();
    if (m_pProgress)
        m_pProgress->SetRange(m_pFamilies->RecCount() + m_pBorrowers->RecCount(), 0);
    bool bCompleted = false;
    {
        CLogFileScope familyLog(*m_pFamilyWrite, CText(IDS_FAMILY_UPDATE, true));
        RequireLog(familyLog);
        CLogFileScope borrowerLog(*m_pBorrowerWrite, CText(IDS_FAMILY_UPDATE, true));
        RequireLog(borrowerLog);
        // Declared after the logs, so on a throw it is destroyed first and its open transaction
        // ends while both logs still exist.
        CBatch batch;
        bCompleted = FamilyPass(batch);
        // Runs after a stopped pass too, because the copies already made need their borrowers.
        ApplyPending(batch);
        if (bCompleted)
        {
            bCompleted = BorrowerPass(batch);
            ApplyPending(batch);
        }
        batch.Commit();
        borrowerLog.Close();
        familyLog.Close();
    }
    if (m_pProgress)
        m_pProgress->Reset(0);
    return bCompleted;
}

void C537Component::RemoveBlankCodes()
{
    CLogFileScope log(*m_pFamilyWrite, CText(IDS_REMOVE_BLANK, true));
    RequireLog(log);
    // The walk only gathers record numbers; deleting starts when it is over, so no delete falls in
    // the middle of the walk.
    std::vector<long> aBlank;
    m_pFamilyWrite->SetKeyPrefix(0, "");
    for (int bOn = m_pFamilyWrite->GoTop(); bOn; bOn = m_pFamilyWrite->Skip(1))
        aBlank.push_back(m_pFamilyWrite->RecNo());
    m_pFamilyWrite->ClearKeyPrefixes();
    CDBTransaction transaction("remove blank family codes");
    for (long nRecNo : aBlank)
    {
        if (!m_pFamilyWrite->GoTo(nRecNo))
            continue;
        CRecordLock lock(*m_pFamilyWrite, 1);
        // A record that can't be locked, or that was deleted since the walk, is passed over
        // without an error.
        if (lock.IsLocked() && !m_pFamilyWrite->IsDeleted())
            m_pFamilyWrite->Delete();
    }
    transaction.Commit();
    log.Close();
}

bool C537Component::FamilyPass(CBatch& batch)
{
    CLFamily& families = *m_pFamilies;
    CBorrFamCode& borrowers = *m_pBorrowers;
    // Only the families there are now: a copy this pass makes has no
    // borrower yet and must not be taken for an unused family.
    families.SetRecNoFilter(1, 1, families.GetNextRecNo() - 1);
    CText strPrevious;
    int nCounter = 0;
    for (int bOn = families.GoTop(); bOn; bOn = families.Skip(1))
    {
        batch.Begin();
        // Read at full width because First matches by key prefix: a trimmed "F" would also find
        // borrowers whose code is "FA".
        const CText strCode = families.GetString("FAMCODE", 0);
        const CText strUpdate = families.GetString("V2FCUPDATE", 0);
        bool bRepeated = false;
        bool bUsed = false;
        // A family whose code is still blank skips the borrower search, stays unused and is
        // deleted below.
        if (!strCode.AllTrim().IsEmpty())
        {
            if (strUpdate == "N")
            {
                // An unconverted family counts only borrowers with its own OFAMPREFIX. If that
                // prefix is empty, PassFilter lets every borrower with the code through.
                borrowers.SetPrefix(families.GetString("OFAMPREFIX"));
                borrowers.SetFilter(1);
            }
            else
            {
                borrowers.SetFilter(0);
            }
            // The count runs on over neighbouring records with the same code. With one borrower on
            // "DUP" and two "DUP" records, the first record counts him as 1 and stays; the second
            // counts him as 2, gives him a copy of its own fields and is deleted as repeated.
            if (strCode != strPrevious)
                nCounter = 0;
            for (int bBorrower = borrowers.First(strCode); bBorrower; bBorrower = borrowers.Next())
            {
                ++nCounter;
                bUsed = true;
                // The first borrower keeps the family as it is. With three borrowers on "F", the
                // second and third each get a copy.
                if (nCounter > 1)
                {
                    if (strCode == strPrevious)
                        bRepeated = true;
                    std::vector<std::pair<const char*, CText>> aFields;
                    for (const char* pszField : kCopiedFields)
                        aFields.emplace_back(pszField, families.GetString(pszField));
                    const CText strBarcode = borrowers.GetString("BARCODE");
                    CText strNewCode;
                    // If the copy fails nothing is queued, so the borrower keeps his present code
                    // and a later run can try again.
                    if (AddFamily(strBarcode, aFields, strNewCode))
                        m_aPending.push_back({strBarcode, strNewCode});
                }
                if (borrowers.GetString("V2FCUPDATE") == "N")
                    MarkBorrowerConverted(borrowers.RecNo());
            }
            // Cleared for every family, since BorrowerPass later walks with the same view and must
            // see all borrowers.
            borrowers.SetPrefix("");
            borrowers.SetFilter(0);
        }
        CLFamily& write = *m_pFamilyWrite;
        if (write.GoTo(families.RecNo()))
        {
            CRecordLock lock(write, 1);
            if (lock.IsLocked() && !write.IsDeleted())
            {
                // A record stays only if a borrower was found for it and it did not repeat the
                // code before it; otherwise it is deleted.
                if (bUsed && !bRepeated)
                {
                    if (strUpdate == "N")
                    {
                        write.Replace("V2FCUPDATE", "Y");
                        write.ReplaceRecord();
                    }
                }
                else
                {
                    write.Delete();
                }
            }
        }
        strPrevious = strCode;
        Step();
        // A stop is looked at only just after a commit, so the copies, flags and delete of one
        // family are never cut off halfway.
        if (batch.CommitWhenDue() && IsAborting())
        {
            families.SetRecNoFilter(0);
            return false;
        }
    }
    families.SetRecNoFilter(0);
    return true;
}

bool C537Component::BorrowerPass(CBatch& batch)
{
    CBorrFamCode& borrowers = *m_pBorrowers;
    CLFamily& families = *m_pFamilies;
    for (int bOn = borrowers.First(nullptr); bOn; bOn = borrowers.Next())
    {
        batch.Begin();
        const CText strCode = borrowers.GetString("FAMCODE");
        if (!strCode.IsEmpty())
        {
            families.SetKeyPrefix(0, strCode);
            const bool bHasFamily = families.GoTop() != 0;
            families.ClearKeyPrefixes();
            // A flag still "N" here means no family visited this borrower in FamilyPass. For
            // example, a borrower with prefix "XYZ" on family "NF" with prefix "ABC" was filtered
            // out there, and now gets an empty family of his own.
            if (borrowers.GetString("V2FCUPDATE", 0) == "N" || !bHasFamily)
            {
                const CText strBarcode = borrowers.GetString("BARCODE");
                CText strNewCode;
                if (AddFamily(strBarcode, {}, strNewCode))
                    m_aPending.push_back({strBarcode, strNewCode});
            }
            if (borrowers.GetString("V2FCUPDATE") == "N")
                MarkBorrowerConverted(borrowers.RecNo());
        }
        Step();
        if (batch.CommitWhenDue() && IsAborting())
            return false;
    }
    return true;
}

void C537Component::ApplyPending(CBatch& batch)
{
    if (m_aPending.empty())
        return;
    CLBorrow& write = *m_pBorrowerWrite;
    CBorrBarcode& byBarcode = *m_pBorrowerBarcode;
    // The record locks keep each change whole; the logical lock keeps desks
    // that add borrowers from numbering while the codes move.
    CHeldLogicalLock logical(write);
    // The loop does not look for a stop, so the whole queue is worked through even after a stopped
    // pass.
    for (const SPending& pending : m_aPending)
    {
        batch.Begin();
        // The queue holds barcodes, not record numbers, so the borrower is looked up by barcode
        // first and the write view is then moved to his record.
        if (byBarcode.Seek(byBarcode.Key(pending.strBarcode)) && write.GoTo(byBarcode.RecNo()))
        {
            CRecordLock lock(write, 1);
            if (lock.IsLocked() && !write.IsDeleted())
            {
                write.Replace("FAMCODE", pending.strCode);
                write.ReplaceRecord();
            }
        }
        (void)batch.CommitWhenDue();
    }
    // Emptied so that the second call handles only what BorrowerPass queued.
    m_aPending.clear();
}

bool C537Component::AddFamily(const CText& strBarcode, const std::vector<std::pair<const char*, CText>>& aFields,
                              CText& strCode)
{
    CLFamily& write = *m_pFamilyWrite;
    // The code is made and used under the table's logical lock, so that no
    // desk takes the same one meanwhile.
    CHeldLogicalLock logical(write);
    if (!logical.IsHeld())
        return false;
    // Three characters from offset 3 seed the code: "0002222" gives "222", and the new code may be
    // "2220000001". A barcode of three characters or fewer gives an empty seed.
    strCode = write.GenerateCode(strBarcode.GetLength() > 3 ? strBarcode.Mid(3, 3).c_str() : "");
    // strCode is already filled here, so callers may use it only when the result is true.
    if (!write.AppendBlank())
        return false;
    // The record is written once, with its code and fields, in the batch.
    write.Replace("FAMCODE", strCode);
    for (const auto& [pszField, strValue] : aFields)
        write.Replace(pszField, strValue);
    write.ReplaceRecord();
    return true;
}

void C537Component::MarkBorrowerConverted(long nRecNo)
{
    CLBorrow& write = *m_pBorrowerWrite;
    if (!write.GoTo(nRecNo))
        return;
    CRecordLock lock(write, 1);
    // The caller read the flag through another view without a lock, so it is checked again before
    // the write.
    if (lock.IsLocked() && !write.IsDeleted() && write.GetString("V2FCUPDATE") == "N")
    {
        write.Replace("V2FCUPDATE", "Y");
        write.ReplaceRecord();
    }
}
