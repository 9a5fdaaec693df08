// Makes a store's provider and hooks from its name: "Notes" gives `NotesStoreProvider`,
// `useNotesStore` (renders from a picked value) and `useNotesStoreApi` (the store, for code that
// acts). A hook used outside the provider throws an error that names the hook and the provider.

import { createContext, useContext, type ReactElement, type ReactNode } from 'react';
import type { ExternalStore } from './createStore';
import { useStoreSelector } from './useStoreSelector';

type StateOf<Api> = Api extends ExternalStore<infer S> ? S : never;

type StoreProviderProps<Prop extends string, Value> = { readonly [K in Prop]: Value } & { readonly children?: ReactNode };

export interface StoreKit<Value, Api extends ExternalStore<unknown>, Prop extends string> {
  /** Hands the value down to the components inside it. */
  readonly Provider: (props: StoreProviderProps<Prop, Value>) => ReactElement;
  /** Renders from the store: re-renders only when the pick changes (by identity, or by `equal`). */
  readonly useStore: <T>(selector: (state: StateOf<Api>) => T, equal?: (a: T, b: T) => boolean) => T;
  /** The store, for code that reads it at the moment it acts. */
  readonly useStoreApi: () => Api;
  /** The provided value, for a hook of the store's own: the error outside the provider names `hook`. */
  readonly useProvided: (hook: string) => Value;
  /** The provided value, or null on a page without the provider. */
  readonly useOptionalProvided: () => Value | null;
}

export interface StoreKitOptions<Value, Api, Prop extends string> {
  /** The provider's prop that carries the value. */
  readonly prop: Prop;
  /** The store inside a provided value that holds more than the store. */
  readonly storeOf: (value: Value) => Api;
}

/** A provider whose prop `store` carries the store itself. */
export function createStoreKit<Api extends ExternalStore<unknown>>(name: string): StoreKit<Api, Api, 'store'>;
/** A provider whose prop carries a value holding the store (and more, for hooks of the store's own). */
export function createStoreKit<Value, Api extends ExternalStore<unknown>, Prop extends string>(
  name: string,
  options: StoreKitOptions<Value, Api, Prop>,
): StoreKit<Value, Api, Prop>;
export function createStoreKit<Value, Api extends ExternalStore<unknown>>(
  name: string,
  options: StoreKitOptions<Value, Api, string> = { prop: 'store', storeOf: (value) => value as unknown as Api },
): StoreKit<Value, Api, string> {
  const providerName = `${name}StoreProvider`;
  const Context = createContext<Value | null>(null);
  Context.displayName = `${name}Store`;

  function Provider(props: StoreProviderProps<string, Value>): ReactElement {
    return <Context.Provider value={props[options.prop] as Value}>{props.children}</Context.Provider>;
  }
  Provider.displayName = providerName;

  function useProvided(hook: string): Value {
    const value = useContext(Context);
    if (value === null) throw new Error(`${hook} must be used within ${providerName}`);
    return value;
  }

  function useOptionalProvided(): Value | null {
    return useContext(Context);
  }

  function useStoreApi(): Api {
    return options.storeOf(useProvided(`use${name}StoreApi`));
  }

  function useStore<T>(selector: (state: StateOf<Api>) => T, equal?: (a: T, b: T) => boolean): T {
    const store = options.storeOf(useProvided(`use${name}Store`)) as ExternalStore<StateOf<Api>>;
    return useStoreSelector(store, selector, equal);
  }

  return { Provider, useStore, useStoreApi, useProvided, useOptionalProvided };
}
