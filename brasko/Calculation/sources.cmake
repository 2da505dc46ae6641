# Sources of the room model's calculations.
list(APPEND brasko_sources
)
