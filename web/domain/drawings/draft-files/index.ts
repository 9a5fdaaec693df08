export * from './fingerprint';
export * from './format';
export * from './files';
export * from './pickup';
