# Tests of the room model's calculations.
list(APPEND brasko_test_sources
)
