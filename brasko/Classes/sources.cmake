# Sources of the room model's objects.
list(APPEND brasko_sources
)
