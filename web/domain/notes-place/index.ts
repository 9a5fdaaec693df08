// Pure helpers of the list places: grid tracks, periods and their labels, order and grouping, the
// rows of grouped views, the timeline strip, the order menu and the trimming of search snippets.

export * from './periods';
export * from './ordering';
export * from './gridMetrics';
export * from './rows';
export * from './timeline';
export * from './orderMenu';
export * from './snippet';
export * from './dates';
