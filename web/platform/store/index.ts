// The store kit: the state container of the page stores and the maker of their providers and hooks.

export { createStore, snapshotWithActions, withLoading, type LoadingState } from './createStore';
export { createStoreKit } from './createStoreKit';
export { createListeners } from './listeners';
