export * from './pattern';
export * from './settings';
export * from './exportCommands';
export * from './exportDeps';
export * from './staging';
export * from './ownership';
export * from './screenshotsExport';
export * from './dialogExport';
