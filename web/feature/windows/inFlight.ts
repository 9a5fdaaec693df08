// Labels of satellite windows this page asked for and whose creation has not settled yet.

export const inFlightWindowLabels = new Set<string>();
