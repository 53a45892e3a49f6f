#pragma once
// Names for screen readers and automation. Qt names most controls by themselves (a button by
// its caption, an edit by the label whose buddy it is), but not a table nor a control whose
// label is no buddy-aware class; those take the text of the label that names them here.

class QWidget;

namespace UAccessibleNames {
// Every control under `form` that a label names (its buddy) and that has no accessible name
// of its own takes the label's text, without its "&" mnemonic marks.
void NameFromLabels(QWidget *form);
} // namespace UAccessibleNames
