// Keeps the screens library non-empty while it has few sources.
