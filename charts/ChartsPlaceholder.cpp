// Placeholder until the chart windows land.
