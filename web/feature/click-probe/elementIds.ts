// Numbers for the elements named in records: 1, 2, 3 … in order of first appearance, for the life
// of the page. A weak map keeps no element alive.

export class ElementIds {
  private readonly ids = new WeakMap<object, number>();
  private next = 1;

  /** The element's number; 0 for anything that is not an object. */
  of(value: unknown): number {
    if (typeof value !== 'object' || value === null) return 0;
    let id = this.ids.get(value);
    if (id === undefined) {
      id = this.next;
      this.next += 1;
      this.ids.set(value, id);
    }
    return id;
  }
}
