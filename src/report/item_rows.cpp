// Item data rows.
#include "report/report.h"

void FileDetailShow(FileData* rec, GlobalData* G) {
  (void)rec;
  (void)G;
}
