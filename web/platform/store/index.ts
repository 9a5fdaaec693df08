// The store kit: the state container of the page stores and the maker of their providers and hooks.

export { createStore, snapshotWithActions, withLoading, type ExternalStore, type LoadingState, type Store } from './createStore';
export { createStoreKit, type StoreKit, type StoreProviderProps } from './createStoreKit';
export { useStoreSelector } from './useStoreSelector';
