// Returns zero; it takes nothing and does nothing else.
int qvEditorPlaceholder() { return 0; }
