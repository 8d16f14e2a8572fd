// The receive run of CReceiveIssueDlg: the copies, the articles, the
// circulation list and the issue's update.
#include "ReceiveIssueDlg.h"

void CReceiveIssueDlg::Process()
{
}
