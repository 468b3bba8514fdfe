#pragma once
// The one way every importer asks "Импорт сведений" (the look of imported points
// and lines) before it writes into a drawing section's point table: modal; on OK
// the four texts of СтилиИмпорта hold the choice.
// True on OK.
bool ПоказатьСтилиИмпорта();
