// The listeners of the store kit: what `createStore` tells of a change, and what a store that has
// news without a state (a request to every member of a registry) tells by itself.

export interface Listeners {
  /** Adds a subscription; answers its remover, which removes this subscription only. */
  add(listener: () => void): () => void;
  /** Calls every listener subscribed when the call began, in the order they joined. */
  notify(): void;
}

export function createListeners(): Listeners {
  const entries = new Set<() => void>();
  return {
    add(listener) {
      // Each subscription has its own entry: the same function subscribed twice is told twice and
      // removed one subscription at a time.
      const entry = () => listener();
      entries.add(entry);
      return () => {
        entries.delete(entry);
      };
    },
    notify() {
      // A listener that subscribes or leaves while the others run changes only the next round.
      for (const entry of [...entries]) entry();
    },
  };
}
