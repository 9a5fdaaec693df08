// The text of a thrown value for a crash log.

/** "{name}: {message}" with the stack (once) for an Error; "{type}: {text}" for anything else. */
export function describeError(value: unknown): string {
  if (value instanceof Error) {
    const header = `${value.name}: ${value.message}`;
    const stack = typeof value.stack === 'string' ? value.stack : '';
    if (stack === '') return header;
    return stack.startsWith(header) ? stack : `${header}\n${stack}`;
  }
  return `${value === null ? 'null' : typeof value}: ${String(value)}`;
}
