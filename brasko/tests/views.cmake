# Tests of the room views and product diagrams.
list(APPEND brasko_test_sources
)
