// Returns a constant zero; it reads and changes no state.
int qvSettingsPlaceholder() { return 0; }
