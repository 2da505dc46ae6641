# Sources of the printout builder: the printout job, its text and table operations, the room,
# device, technical, CO2 and summary pages.
list(APPEND brasko_sources
)
