export declare const FRONTEND_DIR: string;
export type Floor = "scripts" | "styles";
export declare function floorBrowsers(floor: Floor): string[];
export declare function buildTargets(floor: Floor): string[];
