/*
 * Supplies the expected US texts and label sizes through Expected(), which hands out one constant
 * object that lives until the program ends.
 */
#include "Expected.h"

namespace vespra::test {

const TExpectedEdition& Expected() {
  // Built on the first call; its string views point at literals, so callers may keep them. The
  // last row's caption ends in a space instead of a colon, and that space is part of the expected
  // text.
  static const TExpectedEdition e{
      .Tag = "us",
      .ComponentClass = "TAboutUsBoxDlg",
      .FormClass = "TAboutUsBox",
      .FormName = "AboutUsBox",
      .LayoutName = "TABOUTUSBOX",
      .StoredCaption = "About...",
      .CaptionPrefix = "About... ",
      .Yes = "Yes",
      .No = "No",
      .Cpu486 = "486 or higher",
      .MemoryUnit = " Kb",
      .DiskUnit = " Mb",
      .Rows = {{{"Label1", "Windows Version :", 106, 13},
                {"Label2", "DOS Version :", 81, 13},
                {"Label3", "Floating Point Unit :", 114, 13},
                {"Label4", "Processor :", 65, 13},
                {"Label5", "Free Memory :", 81, 13},
                {"Label6", "Free Resources :", 98, 13},
                {"Label9", "Free Disk Space on ", 117, 13}}},
  };
  return e;
}

}  // namespace vespra::test
