# Tests of the room model's objects.
list(APPEND brasko_test_sources
)
