// Helpers for lists that can hold 100,000 items and more.

/**
 * Appends `items` to `to` one by one. Spread into a call (`to.push(...items)`) they would be as many
 * arguments: slow, and on a large enough list beyond what the engine's stack holds (WebKit throws
 * from about half a million).
 */
export function appendAll<T>(to: T[], items: Iterable<T>): void {
  for (const item of items) to.push(item);
}
