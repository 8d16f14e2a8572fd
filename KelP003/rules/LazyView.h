// CLazyView: a table view a rule may need, opened the first time it is
// used. A worker that declares every view any of its paths could touch pays
// for opening each of them on every transaction; most transactions take one
// path and touch few. Declared where the view would be (its place decides
// when it closes, after the engine transaction it served); the first use
// opens it with MustUse(nMode, 1), so a table that cannot be opened throws
// there, inside whatever guards that use.
#pragma once

#include <optional>

template <class TView>
class CLazyView
{
public:
    explicit CLazyView(int nMode) : m_nMode(nMode) {}
    CLazyView(const CLazyView&) = delete;
    CLazyView& operator=(const CLazyView&) = delete;

    TView& operator*() { return Get(); }
    TView* operator->() { return &Get(); }
    // True once the view has been opened.
    [[nodiscard]] bool IsOpened() const { return m_view.has_value(); }

private:
    TView& Get()
    {
        if (!m_view)
        {
            TView& view = m_view.emplace();
            try
            {
                view.MustUse(m_nMode, 1);
            }
            catch (...)
            {
                m_view.reset(); // the next use tries again, as a new view would
                throw;
            }
        }
        return *m_view;
    }

    std::optional<TView> m_view;
    int m_nMode;
};
