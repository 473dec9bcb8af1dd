#pragma once

namespace payroll {

// The number an item's value stands for inside a formula: the value written
// as the general text with 15 significant digits (platform::floatToStr) and
// read back as a numeral of the evaluator, with its sign. -0 reads as 0.
//
// Computed numerically; where the 15th digit lies too close to a half to be
// sure of it, or the power of ten is not exact in extended precision, it
// falls back on the text itself.
long double itemOperand(long double value);

// The same, always through the text.
long double itemOperandThroughText(long double value);

} // namespace payroll
