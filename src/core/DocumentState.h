#pragma once
// State of the open document that services outside the main window read.

// Schema-version code of the open document (2, 3, 6, 33, 63); the document reader sets it.
extern int ВерсияДокумента;
