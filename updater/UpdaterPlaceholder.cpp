// Placeholder until the updater lands.
