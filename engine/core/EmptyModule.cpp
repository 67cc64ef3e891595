// Keeps a module archive non-empty before it has sources of its own.
