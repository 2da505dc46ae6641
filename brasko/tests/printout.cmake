# Tests of the printout builder.
list(APPEND brasko_test_sources
)
