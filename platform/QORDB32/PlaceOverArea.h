// PlaceOverArea: a child dialog (a find list, an image list) laid over the
// control its parent's template keeps as its place, in the same rectangle.
// Where the place is a visible frame that would show around the list, the
// caller hides it. Nothing happens when the parent has no such control.
#pragma once

class CQorDlg;
class CWnd;

void PlaceOverArea(CWnd& parent, int nAreaId, CQorDlg& child, bool bHideArea = false);
