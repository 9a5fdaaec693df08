// Selection, entity actions, held confirmations and the facets of the gathering places, as plain data.
export * from './entityActions';
export * from './actionCatalog';
export * from './actionEntries';
export * from './multiselect';
export * from './pendingConfirm';
export * from './facets';
