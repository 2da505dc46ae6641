// The isovel page's own helpers, seen by its tests: the step rule of the airflow buttons.
#pragma once

// The airflow after one press of the step button (up true: "+", else "-") from q: steps of 5 up
// to 50, of tens up to 100 and of hundreds above, by about a tenth of the value; never below 1.
double isovelAirflowStep(double q, bool up);
