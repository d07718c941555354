// Configured by the check's tests, never built.
