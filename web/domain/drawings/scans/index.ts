export * from './backdropListing';
export * from './orphanBackdrops';
export * from './quarantine';
export * from './backdropScan';
export * from './orphanDrafts';
export * from './captureFrames';
