// Keeps a game library buildable while its folder has no source of its own.
